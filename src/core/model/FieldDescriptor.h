#pragma once

#include "StoreMarkers.h"
#include "SyncTable.h"
#include "SynchronizationEnums.h"
#include "base/DateTime.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
#include <variant>

// A record's fields are declared once, as a table of FieldDescriptor, and that table drives the
// JSON form, the store columns and the text form. The member type tells how a field converts.
template <class R>
using FieldMember = std::variant<QString R::*,                // text
                                 std::optional<QString> R::*, // text that may be absent
                                 qint8 R::*, qint32 R::*, qint64 R::*,
                                 std::optional<qint64> R::*, // whole number that may be absent
                                 float R::*, bool R::*,
                                 std::optional<bool> R::*, // boolean that may be absent
                                 DateTime R::*,            // invalid = absent
                                 QList<qint64> R::*,       // stored as a JSON array
                                 SynchronizationType R::*, SynchronizationStatus R::*,
                                 QList<SyncTable> R::*>; // embedded, stored as JSON

enum FieldFlag : unsigned {
    NoFlag = 0,
    LocalOnly = 1 << 0,   // never written to nor read from JSON
    NotStored = 1 << 1,   // carried in JSON only
    Required = 1 << 2,    // JSON reading fails when the key is missing or null
    IntegerOnly = 1 << 3, // JSON reading fails on a real number
    KeepSpaces = 1 << 4,  // texts are taken as they are (no trailing blanks removed)
    // A password, a connection string or a token: sealed in the store (store/SecretCipher), clear in
    // the cloud's JSON, never in a search index nor a log line. A text field only.
    Secret = 1 << 5,
    // Credentials of an outside service kept as the cloud gives them (a JSON text with a token):
    // never written into a file the user takes away (a CSV export).
    Credentials = 1 << 6,
};

template <class R> struct FieldDescriptor {
    const char *name;    // property and store column name
    const char *jsonKey; // key in the cloud's JSON objects
    FieldMember<R> member;
    unsigned flags = NoFlag;

    bool inJson() const { return !(flags & LocalOnly); }
    bool stored() const { return !(flags & NotStored); }
    bool secret() const { return flags & Secret; }
    bool credentials() const { return flags & Credentials; }
};

template <class R> using FieldTable = QList<FieldDescriptor<R>>;

// The common fields of an administration record around its own ones, in the cloud's key order:
// "sqlId", the record's fields, "deleted", "created", "modified", "createdBy", "modifiedBy", then
// the local bookkeeping that never travels.
template <class R> FieldTable<R> withCommonFields(std::initializer_list<FieldDescriptor<R>> own) {
    FieldTable<R> table;
    table.reserve(qsizetype(own.size()) + 8);
    table.append({"externalIntId", "sqlId", &R::externalIntId, Required | IntegerOnly});
    table.append(own);
    table.append({"deleted", "deleted", &R::deleted});
    table.append({"created", "created", &R::created});
    table.append({"modified", "modified", &R::modified});
    table.append({"createdBy", "createdBy", &R::createdBy, Required | KeepSpaces});
    table.append({"modifiedBy", "modifiedBy", &R::modifiedBy, Required | KeepSpaces});
    table.append({"isToSynchronize", nullptr, &R::isToSynchronize, LocalOnly});
    table.append({"synchronizeError", nullptr, &R::synchronizeError, LocalOnly});
    return table;
}

template <class R> const FieldDescriptor<R> *findField(const char *name) {
    for (const FieldDescriptor<R> &field : R::fields())
        if (qstrcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}
