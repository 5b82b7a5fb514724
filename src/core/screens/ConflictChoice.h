#pragma once

#include "RecordStamp.h"
#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenAnswer.h"
#include "generator/GenControl.h"
#include "generator/GenListForm.h"
#include "store/LocalStoreService.h"
#include "store/RecordMerge.h"
#include "store/SyncState.h"
#include "sync/LocalStoreExport.h"

#include <QCoro/QCoroTask>

// While a record's edit here and the cloud's copy disagree (SyncState), its form shows each field
// in conflict with both values and the two choices. A choice is written at once, the record still
// marked for export, and shown in the open form; once nothing waits for a choice any more, the
// record goes out with an export.
namespace ConflictChoice {

// The red line above the choices.
inline constexpr MarkKey title{"conflictTitle"};

// A field's value as a person reads it.
template <class R> QString shown(const FieldDescriptor<R> &field, const R &record) {
    return std::visit(
        [&](auto member) -> QString {
            const auto &value = record.*member;
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, QString>)
                return value.isEmpty() ? QStringLiteral("—") : value;
            else if constexpr (std::is_same_v<Member, std::optional<QString>>)
                return value && !value->isEmpty() ? *value : QStringLiteral("—");
            else if constexpr (std::is_same_v<Member, bool>)
                return value ? TS::l(QStringLiteral("yes")) : TS::l(QStringLiteral("no"));
            else if constexpr (std::is_same_v<Member, DateTime>)
                return value.isValid() ? value.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                       : QStringLiteral("—");
            else if constexpr (std::is_same_v<Member, float>)
                return QString::number(double(value));
            else if constexpr (std::is_integral_v<Member> || std::is_enum_v<Member>)
                return QString::number(qint64(value));
            else
                return QString::fromUtf8(std::get<QByteArray>(RecordBinding::fieldValue(field, record)));
        },
        field.member);
}

// Where the open form comes from: its definition by name and its parent, to read a field's
// control again once the cloud's value is taken.
struct FormSource {
    QString tableName;
    qint64 parentId = 0;
    QString parentTableName;
};

// Takes the cloud's value of one field (or keeps the edit's) in the store and in the open form,
// whose choice for that field goes away; when no field waits any more, the record goes out.
template <class R>
QCoro::Task<GenAnswer> choose(qint64 sqlId, QString fieldName, bool takeCloud, GenControls form = {},
                              FormSource source = {}) {
    Store &store = LocalStoreService::get();
    const std::optional<R> found = store.collection<R>().query().equal("externalIntId", sqlId).findFirst();
    const auto conflict = found ? SyncState::conflict<R>(store.connection(), found->id) : std::nullopt;
    const GenAnswer update = GenAnswer::of(GenCommandKind::updateControls);
    if (!conflict || !conflict->fields.contains(fieldName))
        co_return update;
    R record = *found;
    if (takeCloud)
        if (const FieldDescriptor<R> *field = findField<R>(fieldName.toLatin1().constData()))
            RecordMerge::copyField(*field, conflict->cloud, record);
    RecordStamp::stamp(record);
    record.isToSynchronize = true;
    SyncState::Row state = *SyncState::read(store.connection(), R::collection, record.id);
    state.conflictFields.removeAll(fieldName);
    if (state.conflictFields.isEmpty())
        state.cloud.clear();
    {
        WriteTransaction transaction(store);
        store.collection<R>().put(record);
        SyncState::write(store.connection(), R::collection, record.id, state);
        transaction.commit();
    }
    // The open form: the chosen value in its field, this field's choice hidden.
    for (const QString &name :
         {QStringLiteral("conflict_"), QStringLiteral("keepMine_"), QStringLiteral("takeCloud_")})
        if (const GenControlPtr control = Field::getControl(form, name + fieldName))
            control->isVisible = false;
    if (state.conflictFields.isEmpty())
        if (const GenControlPtr title = Field::getControl(form, ConflictChoice::title))
            title->isVisible = false;
    const GenControlPtr shownField = Field::getControl(form, fieldName);
    if (takeCloud && shownField && !source.tableName.isEmpty()) {
        const GenListFormPtr screen = GenListForm::get(source.tableName);
        auto reading = screen->genFormGetControls(sqlId, source.parentId, source.parentTableName);
        if (const GenControlPtr fresh = Field::getControl(co_await reading, fieldName)) {
            shownField->initialValue = fresh->initialValue;
            shownField->previousValue = fresh->previousValue;
            shownField->value = fresh->value;
        }
    }
    if (state.conflictFields.isEmpty()) {
        auto exporting = LocalStoreExport::exportAll();
        co_await exporting;
    }
    co_return update;
}

// The controls that put the choices before the form's own; none when nothing waits for a choice.
template <class R> GenControls controls(const R &record, const GenControls &form, const FormSource &source) {
    GenControls shownControls;
    if (record.id == kNewKey)
        return shownControls;
    const auto conflict = SyncState::conflict<R>(LocalStoreService::get().connection(), record.id);
    if (!conflict)
        return shownControls;
    GenTextStyle red;
    red.color = kColorRed;
    shownControls << GenControl::text(
        TS::l(QStringLiteral("Changed here and in the cloud since you began: choose which value stays.")),
        {.fieldName = ConflictChoice::title, .textStyle = red});
    const qint64 sqlId = record.externalIntId;
    for (const QString &name : conflict->fields) {
        const FieldDescriptor<R> *field = findField<R>(name.toLatin1().constData());
        if (!field)
            continue;
        QString label = name;
        for (const GenControlPtr &control : form)
            if (control->fieldName == name && !control->label.isEmpty())
                label =
                    control->label.endsWith(QLatin1String(" *")) ? control->label.chopped(2) : control->label;
        // One sentence, so that each language sets its own quotes and the space before the colon.
        shownControls << GenControl::text(
            TS::l(QStringLiteral("%1: here \"%2\", in the cloud \"%3\""))
                .arg(label, shown(*field, record), shown(*field, conflict->cloud)),
            {.fieldName = QStringLiteral("conflict_") + name});
        shownControls << GenControl::row();
        shownControls << GenControl::buttonFunction(
            TS::l(QStringLiteral("Keep mine")),
            [sqlId, name](GenControls shown, ScreenContext) { return choose<R>(sqlId, name, false, shown); },
            {.fieldName = QStringLiteral("keepMine_") + name, .widthPercentage = 50});
        shownControls << GenControl::buttonFunction(
            TS::l(QStringLiteral("Take the cloud's")),
            [sqlId, name, source](GenControls shown, ScreenContext) {
                return choose<R>(sqlId, name, true, shown, source);
            },
            {.fieldName = QStringLiteral("takeCloud_") + name, .widthPercentage = 50});
        shownControls << GenControl::row();
    }
    return shownControls;
}

} // namespace ConflictChoice
