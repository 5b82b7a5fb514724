#pragma once

#include "look/AccessibleControl.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class PressState;

// A plain clickable area with hover and press colours (cards, menu tiles); a second tap within the
// platform's double-click interval runs the double-tap handler instead of the tap handler.
class ClickableItem : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    ClickableItem(QWidget *content, QColor baseColor, QWidget *parent = nullptr);

    void setBaseColor(const QColor &color) {
        m_baseColor = color;
        update();
    }
    void setPressedColor(std::optional<QColor> color) { m_pressedColor = color; }
    void setHoverColor(std::optional<QColor> color) { m_hoverColor = color; }
    void setTapHandler(std::function<void()> handler) { m_onTap = std::move(handler); }
    void setDoubleTapHandler(std::function<void()> handler) { m_onDoubleTap = std::move(handler); }

    QColor darker(double factor) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return textsBelow(this); }
    void accessiblePress() override {
        if (m_onTap)
            m_onTap();
    }
    QColor currentColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_baseColor;
    std::optional<QColor> m_pressedColor;
    std::optional<QColor> m_hoverColor;
    std::function<void()> m_onTap;
    std::function<void()> m_onDoubleTap;
    PressState *m_press;
};
