/*
 * Paints a one-pixel line across the middle of the widget with an optional title tag over it. The
 * title is first shortened to the room the width leaves, and tagRect measures that shortened text,
 * so the tag and the drawn text come from the same string.
 */
#include "controls/SeparatorLine.h"

#include "generator/BrandColors.h"
#include "look/AppText.h"
#include "look/Theme.h"

#include <QPainter>

namespace {
constexpr GenColor kLineColor = BrandColors::lightBlue;
constexpr int kTagLeft = 16;
const QMargins kTagPadding(8, 3, 8, 3);
} // namespace

SeparatorLine::SeparatorLine(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_font(Theme::font(12, 400)) {
    setObjectName(QStringLiteral("separator"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SeparatorLine::sizeHint() const {
    const int tagHeight = QFontMetrics(m_font).height() + kTagPadding.top() + kTagPadding.bottom();
    // A title needs the text height plus 3 above and 3 below; without one the line's single pixel
    // is enough.
    return {kTagLeft + AppText::naturalWidth(m_font, m_title) + 16, m_title.isEmpty() ? 1 : tagHeight};
}

QString SeparatorLine::shownTitle() const {
    // At a width of 200 the text gets 200 - 16 - 8 - 8 = 168; below 32 this turns negative, and
    // the text gets 0.
    const int room = width() - kTagLeft - kTagPadding.left() - kTagPadding.right();
    return AppText::fitted(m_font, m_title, std::max(0, room));
}

QRect SeparatorLine::tagRect() const {
    if (m_title.isEmpty())
        return {};
    const int textWidth = AppText::naturalWidth(m_font, shownTitle());
    return {kTagLeft, 0, textWidth + kTagPadding.left() + kTagPadding.right(), height()};
}

void SeparatorLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor blue = Theme::color(kLineColor);
    painter.fillRect(QRect(0, height() / 2, width(), 1), blue);
    if (m_title.isEmpty())
        return;
    const QRect tag = tagRect();
    painter.fillRect(tag, blue);
    painter.setPen(Qt::white);
    painter.setFont(m_font);
    painter.drawText(tag.marginsRemoved(kTagPadding), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
}
