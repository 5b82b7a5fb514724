#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

// A plain clickable area with hover and press colours and double-tap detection (cards, menu tiles).
class ClickableItem : public QWidget {
    Q_OBJECT
public:
    ClickableItem(QWidget *content, QColor baseColor, QWidget *parent = nullptr);

    void setPressedColor(std::optional<QColor> color) { pressedColor = color; }
    void setHoverColor(std::optional<QColor> color) { hoverColor = color; }
    void setTapHandler(std::function<void()> handler) { onTap = std::move(handler); }
    void setDoubleTapHandler(std::function<void()> handler) { onDoubleTap = std::move(handler); }

    QColor darker(double factor) const;
    QColor currentColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _handleTap();

    QColor baseColor;
    std::optional<QColor> pressedColor;
    std::optional<QColor> hoverColor;
    std::function<void()> onTap;
    std::function<void()> onDoubleTap;
    bool hovered = false;
    bool pressed = false;
    QElapsedTimer lastTap;
};
