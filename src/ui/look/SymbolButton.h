#pragma once

#include "look/AccessibleControl.h"
#include <QColor>
#include <QWidget>

// A clickable symbol: the eye toggle, the pick arrow and the icons of the title bar.
class SymbolButton : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, QColor color, int size, QWidget *parent = nullptr);
    void setSymbol(const QString &symbol);
    QString symbol() const { return m_name; }

    // Its users name what it does (setAccessibleName); the symbol's own name otherwise.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return accessibleName().isEmpty() ? m_name : accessibleName(); }
    void accessiblePress() override { emit clicked(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    QColor m_color;
};
