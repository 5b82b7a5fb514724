/*
 * Lays out a control list through a ControlsColumn and passes the commands of its controls to the
 * owner. The constructor copies the inputs into the context that the views share and hooks route
 * into it as their command handler. route then decides which owner callback is told, and under
 * which id.
 */
#include "form/ControlsToWidget.h"

#include <QVBoxLayout>

void ControlsToWidget::route(const Inputs &inputs, qint64 id, const GenCommand &command,
                             const GenControlPtr &control) {
    // Going back concerns no record, so the owner gets id 0 whatever the control reported.
    if (command.kind == GenCommandKind::goBack || command.kind == GenCommandKind::goBackRefresh) {
        if (inputs.onCommand)
            inputs.onCommand(0, command);
        return;
    }
    if (command.kind == GenCommandKind::dropdown) {
        if (control && inputs.onDropdown)
            inputs.onDropdown(control);
        return;
    }
    // These reports are about the owner's own record. With objectId 7, a refresh reported for id
    // 12 reaches the owner as 7, while other commands keep 12.
    const bool ownRecord =
        (control && control->type == GenControlType::genCard) || command.kind == GenCommandKind::refresh;
    if (inputs.onCommand)
        inputs.onCommand(ownRecord ? inputs.objectId : id, command);
}

ControlsToWidget::ControlsToWidget(Inputs inputs, QWidget *parent) : QWidget(parent) {
    LayoutContext context;
    context.screen = inputs.screen;
    context.definition = inputs.definition;
    context.formKey = inputs.formKey;
    context.arguments.objectId = inputs.objectId;
    context.arguments.tableName = inputs.tableName;
    context.arguments.parentTableName = inputs.parentTableName;
    context.arguments.parentId = inputs.parentId;
    context.arguments.isSelect = inputs.isSelect;
    context.arguments.showTitleBar = true;
    context.controls = inputs.controls;
    context.extraControls = inputs.extraControls;
    context.isListContext = inputs.isListContext;
    context.isCompact = inputs.isCompact;
    context.maxWidth = inputs.maxWidth;
    // The handler holds its own copy of the inputs, since the views call it long after the
    // constructor's parameter is gone.
    context.onCommand = [inputs](qint64 id, const GenCommand &command, const GenControlPtr &control) {
        route(inputs, id, command, control);
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_controlsColumn = new ControlsColumn(context, QString(), this);
    column->addWidget(m_controlsColumn, 0, Qt::AlignLeft);
    column->addSpacing(inputs.isCompact ? 0 : 20);
}
