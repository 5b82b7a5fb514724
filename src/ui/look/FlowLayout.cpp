/*
 * Lays items out from left to right and starts a new line when the next one would pass the right
 * edge. doLayout serves both the height query and the real placement, so the height reported for a
 * width matches the lines drawn at it.
 */
#include "look/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The items belong to the layout; takeAt(0) returns null on an empty list, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return doLayout(QRect(0, 0, width, 0), true);
}

// The largest single item, since in the narrowest case each item has a line to itself.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

// The size with everything on one line: widths add up, the tallest item sets the height.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const {
    int y = rect.y();
    qsizetype start = 0;
    while (start < m_items.size()) {
        // Collect one line.
        int lineWidth = 0;
        int lineHeight = 0;
        qsizetype end = start;
        while (end < m_items.size()) {
            const QSize hint = m_items.at(end)->sizeHint();
            // The first item of a line is taken even when it is too wide; otherwise end would stay
            // at start and the outer loop would never finish. With width 100 and items of 60, 30
            // and 20, the line closes at 90 because 110 would not fit.
            if (end > start && lineWidth + hint.width() > rect.width())
                break;
            lineWidth += hint.width();
            lineHeight = std::max(lineHeight, hint.height());
            ++end;
        }
        if (!testOnly) {
            int x = rect.x();
            for (qsizetype i = start; i < end; ++i) {
                const QSize hint = m_items.at(i)->sizeHint();
                m_items.at(i)->setGeometry(
                    QRect(x, y + (lineHeight - hint.height()) / 2, hint.width(), hint.height()));
                x += hint.width();
            }
        }
        y += lineHeight;
        start = end;
    }
    return y - rect.y();
}
