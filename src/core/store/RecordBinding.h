#pragma once

#include "SecretCipher.h"
#include "SqlRow.h"
#include "model/FieldDescriptor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

// A record the cloud knows by its SQL id (`externalIntId`, 0 while it does not), with the mark of an
// edit waiting for export. The store holds one row per SQL id.
template <class R>
concept HasSqlId = requires(R record) {
    record.externalIntId;
    record.isToSynchronize;
};

// Store columns of a record, driven by its field table: one column per stored field, under the
// field's name. Date-times are microseconds since the epoch (UTC) and read back in local time.
// Secret fields are sealed on their way in and opened on their way out (storedValue, readField):
// everything else here, the comparisons and the merge included, sees clear values.
namespace RecordBinding {

// Where a secret value belongs, bound to it when sealed: "AdminServer.password".
template <class R> QByteArray secretContext(const FieldDescriptor<R> &field) {
    return QByteArray(R::collection) + '.' + field.name;
}

template <class R> bool isMissingSecret(const R &record, const FieldDescriptor<R> &field) {
    if constexpr (requires { record.missingSecrets; })
        return field.secret() && record.missingSecrets.contains(field.name);
    return false;
}

template <class R> const QList<const FieldDescriptor<R> *> &storedFields() {
    static const QList<const FieldDescriptor<R> *> fields = [] {
        QList<const FieldDescriptor<R> *> result;
        for (const FieldDescriptor<R> &field : R::fields())
            if (field.stored())
                result.append(&field);
        return result;
    }();
    return fields;
}

template <class R> const char *columnType(const FieldDescriptor<R> &field) {
    return std::visit(
        [](auto member) {
            using Member = std::remove_reference_t<decltype(std::declval<R &>().*member)>;
            if constexpr (std::is_same_v<Member, QString> || std::is_same_v<Member, std::optional<QString>> ||
                          std::is_same_v<Member, QList<qint64>> || std::is_same_v<Member, QList<SyncTable>>)
                return "TEXT";
            else if constexpr (std::is_same_v<Member, float>)
                return "REAL";
            else
                return "INTEGER";
        },
        field.member);
}

inline QByteArray integerListToJson(const QList<qint64> &list) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        out += QByteArray::number(list[i]);
    }
    return out + ']';
}

inline QList<qint64> integerListFromJson(const QByteArray &json) {
    QList<qint64> list;
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    list.reserve(array.size());
    for (const QJsonValue &value : array)
        list.append(value.toInteger());
    return list;
}

template <class R> StoreValue fieldValue(const FieldDescriptor<R> &field, const R &record) {
    return std::visit(
        [&](auto member) -> StoreValue {
            const auto &value = record.*member;
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, QString>)
                return value;
            else if constexpr (std::is_same_v<Member, std::optional<QString>>)
                return value ? StoreValue(*value) : StoreValue();
            else if constexpr (std::is_same_v<Member, std::optional<qint64>> ||
                               std::is_same_v<Member, std::optional<bool>>)
                return value ? StoreValue(qint64(*value)) : StoreValue();
            else if constexpr (std::is_same_v<Member, float>)
                return double(value);
            else if constexpr (std::is_integral_v<Member> || std::is_enum_v<Member>)
                return qint64(value);
            else if constexpr (std::is_same_v<Member, DateTime>)
                return value.isValid() ? StoreValue(value.toUsecsSinceEpoch()) : StoreValue();
            else if constexpr (std::is_same_v<Member, QList<qint64>>)
                return integerListToJson(value);
            else
                return syncTablesToJson(value);
        },
        field.member);
}

// The stored fields in which two records differ, as the store would hold them (instants compare
// whatever zone they are held in).
template <class R> QList<const FieldDescriptor<R> *> changedFields(const R &a, const R &b) {
    QList<const FieldDescriptor<R> *> changed;
    for (const FieldDescriptor<R> *field : storedFields<R>())
        if (fieldValue(*field, a) != fieldValue(*field, b) ||
            isMissingSecret(a, *field) != isMissingSecret(b, *field))
            changed.append(field);
    return changed;
}

// The value as the store holds it: a secret sealed for its place, or NULL while it is missing
// and nobody typed another one.
template <class R>
StoreValue storedValue(const FieldDescriptor<R> &field, const R &record, const SecretCipher &cipher) {
    StoreValue value = fieldValue(field, record);
    if (!field.secret())
        return value;
    const QString *text = std::get_if<QString>(&value);
    if (!text || (text->isEmpty() && isMissingSecret(record, field)))
        return StoreValue();
    return cipher.seal(text->toUtf8(), secretContext(field));
}

// The secret fields the cloud's copy gives back to a record that misses them; true when any did.
template <class R> bool takeMissingSecrets(R &record, const R &cloud) {
    if constexpr (requires { record.missingSecrets; }) {
        if (record.missingSecrets.isEmpty())
            return false;
        for (const FieldDescriptor<R> *field : storedFields<R>())
            if (isMissingSecret(record, *field))
                std::visit([&](auto member) { record.*member = cloud.*member; }, field->member);
        record.missingSecrets.clear();
        return true;
    }
    return false;
}

// A secret that does not open (NULL, another key, changed) reads as empty and is noted missing.
template <class R>
void readSecret(const FieldDescriptor<R> &field, R &record, const SqlRow &row, int column,
                const SecretCipher &cipher) {
    const bool null = row.isNull(column);
    const std::optional<QByteArray> plain =
        null ? std::nullopt : cipher.open(row.utf8(column), secretContext(field));
    bool missing = !plain;
    std::visit(
        [&](auto member) {
            auto &target = record.*member;
            using Member = std::remove_reference_t<decltype(target)>;
            if constexpr (std::is_same_v<Member, QString>) {
                target = plain ? QString::fromUtf8(*plain) : QString(QLatin1String(""));
            } else if constexpr (std::is_same_v<Member, std::optional<QString>>) {
                target = plain ? std::optional<QString>(QString::fromUtf8(*plain)) : std::nullopt;
                missing = !plain && !null; // NULL is a text absent, not lost
            }
        },
        field.member);
    if constexpr (requires { record.missingSecrets; })
        if (missing)
            record.missingSecrets.append(field.name);
}

template <class R>
void readField(const FieldDescriptor<R> &field, R &record, const SqlRow &row, int column,
               const SecretCipher &cipher) {
    if (field.secret()) {
        readSecret(field, record, row, column, cipher);
        return;
    }
    std::visit(
        [&](auto member) {
            auto &target = record.*member;
            using Member = std::remove_reference_t<decltype(target)>;
            const bool null = row.isNull(column);
            if constexpr (std::is_same_v<Member, QString>)
                target = null ? QString(QLatin1String("")) : row.text(column);
            else if constexpr (std::is_same_v<Member, std::optional<QString>>)
                target = null ? std::nullopt : std::optional<QString>(row.text(column));
            else if constexpr (std::is_same_v<Member, std::optional<qint64>>)
                target = null ? std::nullopt : std::optional<qint64>(row.integer(column));
            else if constexpr (std::is_same_v<Member, std::optional<bool>>)
                target = null ? std::nullopt : std::optional<bool>(row.integer(column) != 0);
            else if constexpr (std::is_same_v<Member, bool>)
                target = !null && row.integer(column) != 0;
            else if constexpr (std::is_same_v<Member, float>)
                target = null ? 0.0f : float(row.real(column));
            else if constexpr (std::is_same_v<Member, SynchronizationType>)
                target = synchronizationTypeFromInt(null ? 0 : row.integer(column));
            else if constexpr (std::is_same_v<Member, SynchronizationStatus>)
                target = synchronizationStatusFromInt(null ? 0 : row.integer(column));
            else if constexpr (std::is_integral_v<Member>)
                target = null ? std::numeric_limits<Member>::min() : Member(row.integer(column));
            else if constexpr (std::is_same_v<Member, DateTime>)
                target = null ? DateTime() : DateTime::fromUsecsSinceEpoch(row.integer(column), false);
            else if constexpr (std::is_same_v<Member, QList<qint64>>)
                target = null ? QList<qint64>() : integerListFromJson(row.utf8(column));
            else
                target = null ? QList<SyncTable>() : syncTablesFromJson(row.utf8(column));
        },
        field.member);
}

} // namespace RecordBinding
