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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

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
