#pragma once

#include "look/Theme.h"

#include <QLabel>
#include <optional>

// A text in one of the theme's roles; cut off with an ellipsis at its last allowed line.
class AppText : public QLabel {
    Q_OBJECT
public:
    struct Style {
        QFont font;
        QColor color;
    };

    AppText(const QString &text, TextType role, QWidget *parent = nullptr);

    void setRole(TextType role);
    void setExplicitStyle(std::optional<GenTextStyle> style);
    void setFontSize(std::optional<double> size);
    void setMaxLines(int lines);
    void setCompact(bool compact);
    void setTextAlign(GenTextAlign align);

    TextType role() const { return m_textRole; }
    Style getStyle() const;
    // The role's own style, before an explicit style or size is applied.
    static Style roleStyle(TextType role, std::optional<double> size = std::nullopt);
    static Qt::Alignment alignmentOf(GenTextAlign align);
    // The width a one-line text takes, rounded up from its fractional advance: a box of this width
    // never cuts the text off.
    static int naturalWidth(const QFont &font, const QString &text);
    // The text as it fits in width on one line: whole when it fits, else cut off with an ellipsis.
    static QString fitted(const QFont &font, const QString &text, double width);
    // The lines of the text wrapped in width, at most maxLines, the last one cut off with an
    // ellipsis when text remains.
    static QStringList wrappedLines(const QFont &font, const QString &text, double width, int maxLines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void apply();

    TextType m_textRole;
    std::optional<GenTextStyle> m_explicitStyle;
    std::optional<double> m_fontSize;
    int m_maxLines = 1;
    bool m_compact = false;
};
