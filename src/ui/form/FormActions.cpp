#include "form/FormActions.h"

#include "generator/UiGen.h"
#include "generator/UiHost.h"

namespace {
bool shown(const ScreenContext &context) {
    return context && context->isShown();
}

// The page's save for as long as it lives; `granted` is false when another save of the page was
// already on its way (a page without a host saves unguarded).
class SaveTurn {
public:
    explicit SaveTurn(ScreenContext context) : m_context(std::move(context)) {
        granted = !m_context || m_context->beginSave();
    }
    ~SaveTurn() {
        if (granted && m_context)
            m_context->endSave();
    }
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

bool FormActions::genFormNavigateBack(const ScreenContext &context, std::function<void()> onConfirmed) {
    const GenAnswer answer = UiGen::genFormNavigateBack();
    if (answer.isEmpty())
        return true;
    if (shown(context))
        answer.manageGoBack(context, std::move(onConfirmed));
    return false;
}

void FormActions::select(const ScreenContext &context, qint64 objectId, bool isSelect) {
    if (isSelect && shown(context))
        context->close(QVariant::fromValue(objectId));
}

QCoro::Task<bool> FormActions::validate(ScreenContext context, GenControlPtr control, GenControls controls,
                                        qint64 objectId, GenOnCommand onCommand) {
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

QCoro::Task<qint64> FormActions::save(ScreenContext context, GenFormArguments arguments, GenControls controls,
                                      FormKey formKey, bool goBackToList) {
    const SaveTurn turn(context);
    if (!turn.granted)
        co_return 0; // the page's save already on its way answers for both
    if (formKey) {
        formKey->save();
        if (!formKey->validate())
            co_return 0;
    }
    auto saving = UiGen::genFormSave(controls, arguments.objectId, arguments.parentId, arguments.tableName);
    const qint64 id = co_await saving;
    if (!shown(context))
        co_return id;
    if (id == 0)
        showError(context, UiGen::genLastError(arguments.tableName));
    else if (goBackToList)
        context->close(QString(kResultRefresh));
    co_return id;
}

QCoro::Task<> FormActions::deleteRecord(ScreenContext context, QString tableName, qint64 objectId,
                                        GenOnCommand onCommand, bool goBack) {
    auto deleting = UiGen::genFormDelete(objectId, tableName);
    const qint64 result = co_await deleting;
    if (!shown(context))
        co_return;
    if (result == 0)
        showError(context, UiGen::genLastError(tableName));
    else if (goBack)
        context->close(QString(kResultRefresh));
    else if (onCommand)
        onCommand(-1, GenCommandKind::goBack, nullptr);
}

QCoro::Task<> FormActions::edit(ScreenContext context, GenFormArguments arguments, GenOnCommand onCommand) {
    auto titling = UiGen::genFormGetTitle(arguments.objectId, arguments.parentId, arguments.parentTableName,
                                          arguments.tableName);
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
    const QVariant result = co_await pushed;
    if (result.toString() == kResultRefresh && shown(context) && onCommand)
        onCommand(arguments.objectId, GenCommandKind::recordSaved, nullptr);
}

QCoro::Task<> FormActions::onClickButton(ScreenContext context, GenControls controls, GenControlPtr control,
                                         GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                         bool isListContext, qint64 objectId) {
    if (!control)
        co_return;
    if (control->buttonType == GenButtonType::subForm) {
        qint64 id = objectId;
        if (objectId == 0 || GenControl::hasChanges(controls)) {
            const SaveTurn turn(context);
            if (!turn.granted)
                co_return;
            auto saving = UiGen::genFormSave(controls, objectId, arguments.parentId, arguments.tableName);
            id = co_await saving;
        }
        if (!shown(context))
            co_return;
        if (id != 0) {
            if (onCommand)
                onCommand(id, GenCommandKind::recordSaved, nullptr);
            auto titling = UiGen::genFormGetTitle(objectId, arguments.parentId, arguments.parentTableName,
                                                  arguments.tableName);
            const QString title = co_await titling;
            if (!shown(context))
                co_return;
            GenFormArguments sub;
            sub.objectId = id;
            sub.title = title;
            sub.tableName = arguments.tableName;
            sub.parentTableName = arguments.parentTableName;
            sub.parentId = arguments.parentId;
            sub.lastCommand = QString();
            sub.sourceControl = control;
            sub.isSelect = arguments.isSelect;
            sub.showTitleBar = true;
            auto pushed = context->push(QString(kRouteGenForm), RouteArguments(sub));
            co_await pushed;
        } else {
            showError(context, UiGen::genLastError(arguments.tableName));
        }
    }
    if (!shown(context))
        co_return;
    auto validating = validate(context, control, controls, objectId, onCommand);
    if (co_await validating)
        co_return;
    if (!shown(context))
        co_return;
    switch (control->buttonType) {
    case GenButtonType::save: {
        auto saving = save(context, arguments, controls, formKey, true);
        co_await saving;
        co_return;
    }
    case GenButtonType::delete_: {
        auto deleting = deleteRecord(context, arguments.tableName, objectId, onCommand, !isListContext);
        co_await deleting;
        co_return;
    }
    case GenButtonType::cancel: {
        std::weak_ptr<UiHost> weak = context;
        const bool leave = genFormNavigateBack(context, [weak] {
            if (auto host = weak.lock(); host && host->isShown())
                host->close(QVariant());
        });
        if (leave && shown(context))
            context->close(QVariant());
        co_return;
    }
    case GenButtonType::select:
        select(context, objectId, arguments.isSelect);
        co_return;
    case GenButtonType::edit: {
        auto editing = edit(context, arguments, onCommand);
        co_await editing;
        co_return;
    }
    default:
        break;
    }
    if (!control->childTableName.isEmpty()) {
        auto opening = openChildTable(context, controls, control, arguments, onCommand, formKey, objectId);
        co_await opening;
    }
}

QCoro::Task<> FormActions::openChildTable(ScreenContext context, GenControls controls, GenControlPtr control,
                                          GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                          qint64 objectId) {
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
        list.parentId = p != 0 ? p : objectId;
        list.parentTableName = p != 0 && p != objectId ? arguments.parentTableName : arguments.tableName;
        auto pushed = context->push(QString(kRouteGenList), RouteArguments(list));
        co_await pushed;
        co_return;
    }
    arguments.objectId = objectId;
    auto saving = save(context, arguments, controls, formKey, false);
    const qint64 id = co_await saving;
    if (id == 0 || !shown(context))
        co_return;
    if (onCommand)
        onCommand(id, GenCommandKind::recordSaved, nullptr);
    list.parentTableName = arguments.tableName;
    list.parentId = id;
    auto pushed = context->push(QString(kRouteGenList), RouteArguments(list));
    co_await pushed;
}
