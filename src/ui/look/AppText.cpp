#include "look/AppText.h"

#include <QPainter>
#include <QTextLayout>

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
    m_maxLines = std::max(1, lines);
    apply();
}

void AppText::setCompact(bool isCompact) {
    m_compact = isCompact;
    apply();
}

void AppText::setTextAlign(GenTextAlign align) {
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
        family = QStringLiteral("Consolas");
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
    p.setColor(QPalette::WindowText, style.color);
    setPalette(p);
    setContentsMargins(2, m_compact ? 0 : 2, 2, m_compact ? 0 : 2);
    setWordWrap(m_maxLines > 1);
    updateGeometry();
    update();
}

QSize AppText::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    hint.setHeight(std::min(hint.height(), m_maxLines * lineHeight + m.top() + m.bottom()));
    return hint;
}

QSize AppText::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    if (m_maxLines == 1)
        hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("...")) + 4));
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    hint.setHeight(std::min(hint.height(), m_maxLines * lineHeight + m.top() + m.bottom()));
    return hint;
}

void AppText::paintEvent(QPaintEvent *event) {
    if (m_maxLines > 1) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, static_cast<int>(alignment()), shown);
}
