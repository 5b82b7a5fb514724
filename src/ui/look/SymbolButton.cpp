/*
 * Draws a named symbol in a fixed square and reports a click when the left button is released over
 * it.
 */
#include "look/SymbolButton.h"

#include "look/Symbols.h"

#include <QMouseEvent>
#include <QPainter>

SymbolButton::SymbolButton(const QString &symbol, QColor symbolColor, int size, QWidget *parent)
    : QWidget(parent), m_name(symbol), m_color(symbolColor) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void SymbolButton::setSymbol(const QString &symbol) {
    m_name = symbol;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintSymbol(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_name, m_color);
}

void SymbolButton::mouseReleaseEvent(QMouseEvent *event) {
    // The release also arrives after the pointer has left, so sliding off before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
