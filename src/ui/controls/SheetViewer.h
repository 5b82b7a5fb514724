#pragma once

#include "controls/ControlInputs.h"

#include <QWidget>

class QTableWidget;

// The place of a sheet in a form: a data grid that the screen definition fills through the
// handle left in the control's viewKey. It follows the focus like the input controls.
class SheetViewer : public QWidget {
    Q_OBJECT
public:
    explicit SheetViewer(const ControlInputs &inputs, QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }
    bool isFocused() const { return m_focused; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_grid;
    bool m_focused = false;
};
