/*
 * Carries out what the buttons of a form ask for. onClickButton takes the press, handles a sub
 * form button first, then lets validate deal with a function button, and picks the action for the
 * rest by button type; a type without a case opens the control's child table if it names one. The
 * saves here hold a SaveTurn, so that a second one on the same page is refused while the first is
 * running. Messages and page changes go through the screen context, news about records through
 * onCommand.
 */
#include "form/FormActions.h"

#include "generator/UiHost.h"

namespace {
bool shown(const ScreenContext &context) {
    // A null context counts as not shown, so callers need no null check of their own.
    return context && context->isShown();
}

// The page's save for as long as it lives; `granted` is false when another save of the page was
// already on its way (a page without a host saves unguarded).
class SaveTurn {
public:
    explicit SaveTurn(ScreenContext context) : m_context(std::move(context)) {
        // The member is tested because the parameter has been moved from. beginSave is asked only
        // when there is a page.
        granted = !m_context || m_context->beginSave();
    }
    ~SaveTurn() {
        // A refused turn must not end the save, which belongs to the turn that was granted.
        if (granted && m_context)
            m_context->endSave();
    }
    // A copy would end the same save a second time.
    SaveTurn(const SaveTurn &) = delete;
    SaveTurn &operator=(const SaveTurn &) = delete;

    bool granted = false;

private:
    ScreenContext m_context;
};

void showRemainder(const ScreenContext &context, const QString &message) {
    if (!message.isEmpty() && shown(context))
        context->showMessage(message);
}
} // namespace

void FormActions::showError(const ScreenContext &context, const QString &message) {
    if (shown(context))
        context->showMessage(message);
}

bool FormActions::genFormNavigateBack(const ScreenContext &context, const GenListFormPtr &definition,
                                      std::function<void()> onConfirmed) {
    // Without a definition the answer is empty and the form may be left. When the result is true
    // onConfirmed has not been called, and leaving is up to the caller.
    const GenAnswer answer = definition ? definition->genFormNavigateBack() : GenAnswer{};
    if (answer.isEmpty())
        return true;
    if (shown(context))
        answer.manageGoBack(context, std::move(onConfirmed));
    return false;
}

void FormActions::select(const ScreenContext &context, qint64 objectId, bool isSelect) {
    // The id becomes the result of the page, which whoever pushed it receives.
    if (isSelect && shown(context))
        context->close(QVariant::fromValue(objectId));
}

QCoro::Task<bool> FormActions::validate(ScreenContext context, GenControlPtr control, GenControls controls,
                                        qint64 objectId, GenOnCommand onCommand) {
    // True means that the press is dealt with, so a function button gives true even without a
    // validate callback, and onClickButton then stops.
    if (!control || control->buttonType != GenButtonType::function)
        co_return false;
    if (control->validate) {
        auto pending = control->validate(controls, context);
        const GenAnswer answer = co_await pending;
        answer.deliver(onCommand, control, objectId);
        showRemainder(context, answer.message);
    }
    co_return true;
}

QCoro::Task<qint64> FormActions::save(ScreenContext context, GenListFormPtr definition,
                                      GenFormArguments arguments, GenControls controls, FormKey formKey,
                                      bool goBackToList) {
    // The turn lives in the coroutine, so it lasts across the wait below and ends on every return
    // path.
    const SaveTurn turn(context);
    if (!turn.granted)
        co_return 0; // the page's save already on its way answers for both
    if (formKey) {
        // Invalid fields end the action with 0 before the definition is asked to store anything.
        formKey->save();
        if (!formKey->validate())
            co_return 0;
    }
    auto saving = definition->genFormSave(controls, arguments.objectId, arguments.parentId);
    const GenResult saved = co_await saving;
    // If the page was left during the save, the id is still returned, but no message is shown and
    // no page is closed.
    if (!shown(context))
        co_return saved.id;
    if (!saved.succeeded())
        showError(context, saved.error);
    else if (goBackToList)
        context->close(QString(kResultRefresh));
    co_return saved.id;
}

QCoro::Task<> FormActions::deleteRecord(ScreenContext context, GenListFormPtr definition, qint64 objectId,
                                        GenOnCommand onCommand, bool goBack) {
    auto deleting = definition->genFormDelete(objectId);
    const GenResult deleted = co_await deleting;
    if (!shown(context))
        co_return;
    // After a successful delete, a form closes with the refresh result. With goBack false the page
    // stays open and the owner is told by a goBack command with id -1.
    if (!deleted.succeeded())
        showError(context, deleted.error);
    else if (goBack)
        context->close(QString(kResultRefresh));
    else if (onCommand)
        onCommand(-1, GenCommandKind::goBack, nullptr);
}

QCoro::Task<> FormActions::edit(ScreenContext context, GenListFormPtr definition, GenFormArguments arguments,
                                GenOnCommand onCommand) {
    auto titling =
        definition->genFormGetTitle(arguments.objectId, arguments.parentId, arguments.parentTableName);
    const QString title = co_await titling;
    if (!shown(context))
        co_return;
    GenFormArguments next;
    next.objectId = arguments.objectId;
    next.title = title;
    next.tableName = arguments.tableName;
    next.parentTableName = arguments.parentTableName;
    next.parentId = arguments.parentId;
    next.isSelect = arguments.isSelect;
    next.showTitleBar = true;
    auto pushed = context->push(QString(kRouteGenForm), RouteArguments(next));
    // The wait lasts until the pushed form closes. Only the refresh result, the one save closes a
    // page with, is reported as a saved record.
    const QVariant result = co_await pushed;
    if (result.toString() == kResultRefresh && shown(context) && onCommand)
        onCommand(arguments.objectId, GenCommandKind::recordSaved, nullptr);
}

QCoro::Task<> FormActions::onClickButton(ScreenContext context, GenListFormPtr definition,
                                         GenControls controls, GenControlPtr control,
                                         GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                         bool isListContext, qint64 objectId) {
    if (!control)
        co_return;
    // Views laid out without a page (a test's, a sample's) have no screen: their function buttons
    // still run, nothing that asks the screen does.
    if (control->buttonType == GenButtonType::subForm && definition) {
        // An existing record without changes is not saved again: record 8 goes on with 8 as the
        // result. A new record, with id 0, has to be saved first so that the sub form gets a real
        // id.
        GenResult saved{objectId, {}};
        if (objectId == 0 || GenControl::hasChanges(controls)) {
            // The enclosing block ends the turn as soon as the save has answered. Otherwise the
            // page would count as saving for as long as the sub form is open.
            const SaveTurn turn(context);
            if (!turn.granted)
                co_return;
            auto saving = definition->genFormSave(controls, objectId, arguments.parentId);
            saved = co_await saving;
        }
        if (!shown(context))
            co_return;
        if (saved.succeeded()) {
            if (onCommand)
                onCommand(saved.id, GenCommandKind::recordSaved, nullptr);
            auto titling =
                definition->genFormGetTitle(objectId, arguments.parentId, arguments.parentTableName);
            const QString title = co_await titling;
            if (!shown(context))
                co_return;
            GenFormArguments sub;
            sub.objectId = saved.id;
            sub.title = title;
            sub.tableName = arguments.tableName;
            sub.parentTableName = arguments.parentTableName;
            sub.parentId = arguments.parentId;
            sub.sourceControl = control;
            sub.isSelect = arguments.isSelect;
            sub.showTitleBar = true;
            auto pushed = context->push(QString(kRouteGenForm), RouteArguments(sub));
            // After the sub form closes the press is not finished: the code goes on below and also
            // opens a child table if the control names one.
            co_await pushed;
        } else {
            showError(context, saved.error);
        }
    }
    if (!shown(context))
        co_return;
    auto validating = validate(context, control, controls, objectId, onCommand);
    // True means that this was a function button and its callback has done the work.
    if (co_await validating)
        co_return;
    if (!shown(context))
        co_return;
    // The other actions call the definition, so without one only cancel and select may go on.
    if (!definition && control->buttonType != GenButtonType::cancel &&
        control->buttonType != GenButtonType::select)
        co_return;
    switch (control->buttonType) {
    case GenButtonType::save: {
        auto saving = save(context, definition, arguments, controls, formKey, true);
        co_await saving;
        co_return;
    }
    case GenButtonType::delete_: {
        // A delete pressed in a list must not close the page that shows the list, hence the
        // negated flag.
        auto deleting = deleteRecord(context, definition, objectId, onCommand, !isListContext);
        co_await deleting;
        co_return;
    }
    case GenButtonType::cancel: {
        // The question may be answered after the page is gone. The weak pointer keeps the callback
        // from prolonging the host's life, and the check inside keeps it from closing a page that
        // is no longer shown.
        std::weak_ptr<UiHost> weak = context;
        const bool leave = genFormNavigateBack(context, definition, [weak] {
            if (auto host = weak.lock(); host && host->isShown())
                host->close(QVariant());
        });
        // The page closes here only if nothing was asked. Otherwise the callback above closes it,
        // so the two never both run.
        if (leave && shown(context))
            context->close(QVariant());
        co_return;
    }
    case GenButtonType::select:
        select(context, objectId, arguments.isSelect);
        co_return;
    case GenButtonType::edit: {
        auto editing = edit(context, definition, arguments, onCommand);
        co_await editing;
        co_return;
    }
    default:
        break;
    }
    if (!control->childTableName.isEmpty()) {
        auto opening =
            openChildTable(context, definition, controls, control, arguments, onCommand, formKey, objectId);
        co_await opening;
    }
}

QCoro::Task<> FormActions::openChildTable(ScreenContext context, GenListFormPtr definition,
                                          GenControls controls, GenControlPtr control,
                                          GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                          qint64 objectId) {
    // validate serves function buttons only, so the callback of a child table button runs here.
    // Its answer is delivered and shown, and the list opens afterwards if the page is still there.
    if (control->buttonType == GenButtonType::childTable && control->validate) {
        auto pending = control->validate(controls, context);
        const GenAnswer answer = co_await pending;
        answer.deliver(onCommand, control);
        showRemainder(context, answer.message);
        if (!shown(context))
            co_return;
    }
    GenListArguments list;
    list.tableName = control->childTableName;
    list.isSelect = false;
    if (objectId != 0) {
        const qint64 p = control->parentId;
        // For record 8, a control with parentId 3 opens the list below record 3 of the form's
        // parent table; with parentId 0 or 8 it opens below record 8 of the form's own table.
        list.parentId = p != 0 ? p : objectId;
        list.parentTableName = p != 0 && p != objectId ? arguments.parentTableName : arguments.tableName;
        auto pushed = context->push(QString(kRouteGenList), RouteArguments(list));
        co_await pushed;
        co_return;
    }
    // The record is new here, and the child list needs a parent id, so it is saved first. save
    // reads the id from the arguments, and its false flag keeps the page open for the push below.
    arguments.objectId = objectId;
    auto saving = save(context, definition, arguments, controls, formKey, false);
    const qint64 id = co_await saving;
    // An id of 0 means that nothing was saved, and an existing id does not prove that the page is
    // still shown.
    if (id == 0 || !shown(context))
        co_return;
    if (onCommand)
        onCommand(id, GenCommandKind::recordSaved, nullptr);
    list.parentTableName = arguments.tableName;
    list.parentId = id;
    auto pushed = context->push(QString(kRouteGenList), RouteArguments(list));
    co_await pushed;
}
