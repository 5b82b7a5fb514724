#pragma once

#include "controls/ControlInputs.h"

#include <QWidget>

class GenListWidget;

// The list view placed inside a form, 500 high: the records below the form's record (or of the
// control's own parent), with the form's control as the owner of the records it adds.
class EmbeddedList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 500;

    explicit EmbeddedList(const ControlInputs &inputs, QWidget *parent = nullptr);

    GenListWidget *list() const { return m_list; }
    // The list's arguments, from the control and the form's arguments.
    static GenListArguments listArguments(const GenControl &control, const GenFormArguments &form);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    GenListWidget *m_list;
};
