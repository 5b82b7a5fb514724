#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The few symbols of the screens, drawn with lines so that no image files are needed:
// "arrow_back", "menu", "clear", "save", "visibility", "visibility_off", "arrow_drop_down",
// "developer_mode", "sync", "check", "search", "cancel", "add". An unknown name draws a small circle.
void paintSymbol(QPainter &painter, const QRectF &box, const QString &name, const QColor &color);
