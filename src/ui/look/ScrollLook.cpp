#include "look/ScrollLook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace ScrollLook {

void makeTransparent(QScrollArea *scroll) {
    scroll->viewport()->setAutoFillBackground(false);
    // Lays the viewport out again for the frame set before: it was placed for the frame of its
    // construction, and a scroll area that is not shown yet gets no resize that would move it.
    QEvent restyled(QEvent::StyleChange);
    QCoreApplication::sendEvent(scroll, &restyled);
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
