#pragma once

#include "FieldDescriptor.h"
#include "JsonMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// JSON and text conversions of every record type, driven by the record's field table.
// Where a chunk of a longer list starts in it, so that a chunk's failure names the record and
// the byte of the whole list.
struct ListPosition {
    qsizetype records = 0; // records before the chunk
    qint64 bytes = 0;      // added to a position in the chunk's text
};

namespace RecordJson {

// One JSON object → record. Fails (answers nothing and sets *error) when a required key is
// missing or null, "sqlId" is not an integer, or a value has the wrong JSON type.
template <class R> std::optional<R> fromJson(const QByteArray &objectText, QString *error = nullptr);

// A JSON array of objects → records; one bad element rejects the whole list. Texts that are not
// valid Unicode (bytes that are not UTF-8, unpaired surrogate escapes) are kept with U+FFFD in
// place of the bad sequence; `replaced` receives the positions of the records that had one.
template <class R>
std::optional<QList<R>> listFromJson(const QByteArray &arrayText, QString *error = nullptr,
                                     QList<qsizetype> *replaced = nullptr);
template <class R>
std::optional<QList<R>> listFromJson(QByteArray &&arrayText, QString *error = nullptr,
                                     QList<qsizetype> *replaced = nullptr,
                                     ListPosition position = {}); // parsed in place

template <class R> JsonMap toJson(const R &record);

// "[{…},{…}]" in list order.
template <class R> QByteArray listToJson(const QList<R> &records);

// The short text form of log lines: each field of R::textForm() as "name = value ", then, with
// the flag, "externalIntId = N ".
template <class R> QString toString(const R &record, bool withSqlidUuid);

} // namespace RecordJson

// Conversions every record class offers as members.
template <class R> struct RecordConversions {
    static std::optional<R> fromJson(const QByteArray &objectText, QString *error = nullptr) {
        return RecordJson::fromJson<R>(objectText, error);
    }
    static std::optional<QList<R>> listFromJson(const QByteArray &arrayText, QString *error = nullptr,
                                                QList<qsizetype> *replaced = nullptr) {
        return RecordJson::listFromJson<R>(arrayText, error, replaced);
    }
    static std::optional<QList<R>> listFromJson(QByteArray &&arrayText, QString *error = nullptr,
                                                QList<qsizetype> *replaced = nullptr,
                                                ListPosition position = {}) {
        return RecordJson::listFromJson<R>(std::move(arrayText), error, replaced, position);
    }
    JsonMap toJson() const { return RecordJson::toJson(static_cast<const R &>(*this)); }
    QString toString(bool withSqlidUuid = false) const {
        return RecordJson::toString(static_cast<const R &>(*this), withSqlidUuid);
    }
};
