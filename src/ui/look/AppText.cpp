/*
 * Draws a label's text itself, so that measuring and painting agree on where it wraps and where it
 * is cut off. The setters store their value and run apply(), which turns role, explicit style and
 * size into the font, palette and margins that the size hints and paintEvent read back. fitted()
 * cuts a single line and wrappedLines() breaks a longer text, using fitted() for its last line;
 * heightForWidth and paintEvent both go through wrappedLines, so the height asked for matches the
 * lines drawn.
 */
#include "look/AppText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

AppText::AppText(const QString &text, TextType role, QWidget *parent)
    : QLabel(text, parent), m_textRole(role) {
    apply();
}

void AppText::setRole(TextType role) {
    m_textRole = role;
    apply();
}

void AppText::setExplicitStyle(std::optional<GenTextStyle> style) {
    m_explicitStyle = std::move(style);
    apply();
}

void AppText::setFontSize(std::optional<double> size) {
    m_fontSize = size;
    apply();
}

void AppText::setMaxLines(int lines) {
    // At least 1: wrappedLines cuts the text when it reaches line maxLines - 1, and with 0 it
    // would never get there.
    m_maxLines = std::max(1, lines);
    apply();
}

void AppText::setCompact(bool isCompact) {
    m_compact = isCompact;
    apply();
}

void AppText::setTextAlign(GenTextAlign align) {
    // setAlignment replaces both directions at once, so the vertical centring has to be given
    // again.
    setAlignment(alignmentOf(align) | Qt::AlignVCenter);
}

Qt::Alignment AppText::alignmentOf(GenTextAlign align) {
    switch (align) {
    case GenTextAlign::right:
    case GenTextAlign::end:
        return Qt::AlignRight;
    case GenTextAlign::center:
        return Qt::AlignHCenter;
    case GenTextAlign::justify:
        return Qt::AlignJustify;
    case GenTextAlign::left:
    case GenTextAlign::start:
        break;
    }
    return Qt::AlignLeft;
}

AppText::Style AppText::roleStyle(TextType role, std::optional<double> size) {
    GenColor color = Theme::darkBlue;
    int weight = 300;
    double defaultSize = 16;
    QString family;
    switch (role) {
    case TextType::primary:
    case TextType::disabled:
        break;
    case TextType::hover:
        color = kColorWhite;
        break;
    case TextType::secondary:
        color = kColorWhite;
        defaultSize = 14;
        break;
    case TextType::secondaryDisabled:
        color = Theme::disabledText;
        defaultSize = 14;
        break;
    case TextType::fixedFont:
        family = Theme::fixedFamily;
        defaultSize = 14;
        break;
    case TextType::error:
        color = Theme::errorColor;
        break;
    case TextType::subTitle:
        weight = 500;
        defaultSize = 12;
        break;
    }
    return {Theme::font(size.value_or(defaultSize), weight, family), Theme::color(color)};
}

AppText::Style AppText::getStyle() const {
    Style style = roleStyle(m_textRole, m_fontSize);
    // An explicit style replaces the role's font and colour together. Without a set size it is
    // given 16 and not the role's own default, such as 14 for secondary.
    if (m_explicitStyle) {
        style.font = Theme::fontOf(m_explicitStyle, m_fontSize.value_or(16), 400);
        style.color = Theme::colorOf(m_explicitStyle, kColorBlack);
    }
    return style;
}

void AppText::apply() {
    const Style style = getStyle();
    setFont(style.font);
    QPalette p = palette();
    // paintEvent takes its pen from this palette entry, so the colour isn't stored anywhere else.
    p.setColor(QPalette::WindowText, style.color);
    setPalette(p);
    // Compact drops the margins above and below; the 2 at the sides stay.
    setContentsMargins(2, m_compact ? 0 : 2, 2, m_compact ? 0 : 2);
    setWordWrap(m_maxLines > 1);
    updateGeometry();
    update();
}

int AppText::naturalWidth(const QFont &font, const QString &text) {
    // An advance of 41.2 becomes 42; rounding down would make fitted() cut the text.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QString AppText::fitted(const QFont &font, const QString &text, double width) {
    const QFontMetricsF metrics(font);
    // Measured with the same fractional metrics as it is drawn, so a caption that fits stays whole.
    if (metrics.horizontalAdvance(text) <= width + 0.01)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QStringList AppText::wrappedLines(const QFont &font, const QString &text, double width, int maxLines) {
    QStringList lines;
    QString prepared = text;
    // QTextLayout breaks at a line separator, not at '\n'. One character replaces one, so
    // positions in the layout are positions in prepared.
    prepared.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes all that remains, cut off at its end.
            QString rest = prepared.mid(line.textStart());
            // A forced break in the remainder means more text follows, so an ellipsis is added
            // even if the first part fits: "ab", a break and "cd" with maxLines 1 give "ab…".
            if (const qsizetype lineBreak = rest.indexOf(QChar::LineSeparator); lineBreak >= 0)
                rest = rest.left(lineBreak).trimmed() + QChar(0x2026);
            lines << fitted(font, rest.simplified(), width);
            break;
        }
        // Trimming removes the space or separator at which the line was broken, which would shift
        // centred or right-aligned text.
        lines << prepared.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QSize AppText::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    if (m_maxLines == 1)
        hint.setWidth(naturalWidth(font(), text()) + m.left() + m.right());
    // The height is capped at the allowed lines: two lines of 19 with margins of 2 and 2 give at
    // most 42.
    hint.setHeight(std::min(hint.height(), m_maxLines * lineHeight + m.top() + m.bottom()));
    return hint;
}

int AppText::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int lines =
        static_cast<int>(wrappedLines(font(), text(), width - m.left() - m.right(), m_maxLines).size());
    // Counts the lines that paintEvent would draw at this width, and reserves at least one.
    return std::max(1, lines) * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

QSize AppText::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    // Lets a layout squeeze a one-line text to about the width of an ellipsis; fitted() then
    // shortens it when painting.
    if (m_maxLines == 1)
        hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("...")) + 4));
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    hint.setHeight(std::min(hint.height(), m_maxLines * lineHeight + m.top() + m.bottom()));
    return hint;
}

void AppText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    if (m_maxLines == 1) {
        painter.drawText(area, static_cast<int>(alignment()), fitted(font(), text(), area.width()));
        return;
    }
    const QStringList lines = wrappedLines(font(), text(), area.width(), m_maxLines);
    const int lineHeight = fontMetrics().lineSpacing();
    const int used = static_cast<int>(lines.size()) * lineHeight;
    int y = area.top();
    // Two lines of 19 in an area 60 high use 38, so they start 11 down. If they need more than the
    // area, max keeps the first line at its top.
    if (alignment() & Qt::AlignVCenter)
        y += std::max(0, (area.height() - used) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, area.height() - used);
    // The block is already placed vertically, so just the horizontal part of the alignment is
    // passed on for the lines.
    const int horizontal = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), horizontal | Qt::AlignVCenter,
                         line);
        y += lineHeight;
    }
}
