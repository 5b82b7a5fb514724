/*
 * Puts an empty table into a form, leaves its pointer in the control for others to fill, and
 * follows the table's focus through an event filter.
 */
#include "controls/SheetViewer.h"

#include <QEvent>
#include <QTableWidget>
#include <QVBoxLayout>

SheetViewer::SheetViewer(const ControlInputs &inputs, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheetViewer"));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sheetGrid"));
    m_grid->setMinimumHeight(200);
    m_grid->installEventFilter(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_grid);
    // The table is a child of this widget, so the handle is good only as long as the viewer lives.
    inputs.control->viewKey = m_grid;
}

bool SheetViewer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_grid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_focused = event->type() == QEvent::FocusIn;
    return QWidget::eventFilter(watched, event);
}
