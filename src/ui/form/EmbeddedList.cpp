/*
 * Places a record list of fixed height inside a form and starts loading it. The constructor
 * derives the list's arguments from the control and the form, and passes the list's commands to
 * the form together with that control. Each resize hands the window's size on to the list.
 */
#include "form/EmbeddedList.h"

#include "form/GenListWidget.h"
#include "generator/UiTask.h"
#include "look/Theme.h"

#include <QVBoxLayout>

GenListArguments EmbeddedList::listArguments(const GenControl &control, const GenFormArguments &form) {
    // A control with parentId 5 lists its child table below record 5. The parent table is the
    // form's own table if the form shows record 5, and the form's parent table if it shows another
    // one. With parentId 0 the list takes the form's table and record.
    const bool ownParent = control.parentId != 0;
    GenListArguments arguments;
    arguments.tableName = ownParent ? control.childTableName : form.tableName;
    arguments.parentTableName =
        ownParent && control.parentId != form.objectId ? form.parentTableName : form.tableName;
    arguments.parentId = ownParent ? control.parentId : form.objectId;
    arguments.isSelect = false;
    return arguments;
}

EmbeddedList::EmbeddedList(const ControlInputs &inputs, QWidget *parent) : QWidget(parent) {
    const GenControlPtr control = inputs.control;
    setObjectName(control->fieldName.isEmpty() ? QStringLiteral("embeddedList") : control->fieldName);
    setFixedHeight(kHeight);
    // Tab stays inside the list until it leaves it on purpose, as in a focus scope of its own.
    setFocusPolicy(Qt::NoFocus);
    GenListWidget::Inputs in;
    in.screen = inputs.screen;
    in.arguments = listArguments(*control, inputs.arguments);
    // The callback is copied because inputs is only a reference, which may be gone when the list
    // reports a command.
    const GenOnCommand onCommand = inputs.onCommand;
    in.onCommand = [onCommand, control](qint64 id, const GenCommand &command) {
        if (onCommand)
            onCommand(id, command, control);
    };
    in.ownerControl = control;
    in.saveOwner = inputs.saveForm;
    in.isEmbedded = true;
    in.maxWidth = inputs.maxWidth;
    m_list = new GenListWidget(std::move(in));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    UiTask::start(inputs.screen, GenListWidget::loadData(m_list));
}

void EmbeddedList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The cards take their widths from the window, as on the list page.
    const QWidget *screen = window();
    m_list->applyScreenWidth(screen->width(), isPhone(QSizeF(screen->size())));
}
