#include "look/ScrollLook.h"

#include <QScrollArea>
#include <QScrollBar>

namespace ScrollLook {

void makeTransparent(QScrollArea *scroll) {
    scroll->viewport()->setAutoFillBackground(false);
    // The sheet stays on the bars alone, where it restyles nothing else.
    const QString flat = QStringLiteral("background: transparent;");
    scroll->verticalScrollBar()->setStyleSheet(flat);
    scroll->horizontalScrollBar()->setStyleSheet(flat);
}

void setTransparentWidget(QScrollArea *scroll, QWidget *content) {
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace ScrollLook
