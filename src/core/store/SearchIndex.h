#pragma once

#include "RecordBinding.h"
#include "SqliteConnection.h"

#include <QByteArray>

// Substring search over a few text fields of a collection, kept in the store itself so that it
// holds whatever writes the records (screens, import, export): a trigram full-text table filled
// by triggers on the collection's table, and a covering index in the list's order.
//
// Each field is indexed with two end marks (U+0001) after it, so that every character of the field
// and every pair of characters begins one of its trigrams: a term of one or two characters is
// found through the trigrams that begin with it (see `kEnd` and Query.cpp).
//
// A record type opts in by declaring `searchFields` (the first one is the list's sort field) and
// `listFields` (the other columns list pages filter on).
template <class R>
concept HasSearchIndex = requires {
    R::searchFields;
    R::listFields;
};

namespace SearchIndex {

inline QByteArray quoted(const char *name) {
    return '"' + QByteArray(name) + '"';
}
// The full-text table of a collection and its vocabulary (documents per trigram).
inline QByteArray textTable(const char *collection) {
    return QByteArray(collection) + "_search";
}
inline QByteArray termsTable(const char *collection) {
    return QByteArray(collection) + "_search_terms";
}
inline constexpr char kEnd[] = "char(1, 1)";

// The triggers that keep the full-text table in step; dropped for a bulk load or a new definition.
template <HasSearchIndex R> void dropTriggers(SqliteConnection &connection) {
    for (const char *trigger : {"_insert", "_update", "_delete"})
        connection.exec("DROP TRIGGER IF EXISTS \"" + textTable(R::collection) + trigger + '"');
}

template <HasSearchIndex R> void create(SqliteConnection &connection) {
    // The index holds its texts in clear: a secret field is never one of them.
    for (const char *field : R::searchFields)
        if (findField<R>(field)->secret())
            throw StoreError(QStringLiteral("%1.%2 is secret and cannot be searched")
                                 .arg(QLatin1String(R::collection), QLatin1String(field)));
    const QByteArray table = quoted(R::collection);
    const QByteArray text = '"' + textTable(R::collection) + '"';
    QByteArray columns;
    QByteArray newValues;
    QByteArray orderColumns = quoted(R::searchFields[0]) + " COLLATE NOCASE, id";
    QByteArray values;
    for (const char *field : R::searchFields) {
        columns += (columns.isEmpty() ? "" : ", ") + quoted(field);
        newValues += (newValues.isEmpty() ? "new." : ", new.") + quoted(field) + " || " + kEnd;
        values += (values.isEmpty() ? "" : ", ") + quoted(field) + " || " + kEnd;
    }
    for (const char *field : R::listFields)
        orderColumns += ", " + quoted(field);
    for (const char *field : R::searchFields)
        if (qstrcmp(field, R::searchFields[0]) != 0)
            orderColumns += ", " + quoted(field);

    // Case folding of the trigrams is wider than LIKE's (all of Unicode, not only ASCII), so the
    // index finds a superset that the query's own LIKE condition then narrows to the exact answer.
    connection.exec("CREATE VIRTUAL TABLE IF NOT EXISTS " + text + " USING fts5(" + columns +
                    ", tokenize='trigram', detail='none')");
    connection.exec("CREATE VIRTUAL TABLE IF NOT EXISTS \"" + termsTable(R::collection) +
                    "\" USING fts5vocab(" + text + ", 'row')");
    // Records are written with INSERT OR REPLACE, whose implicit delete fires no trigger: the
    // insert trigger replaces the row's entry itself.
    const QByteArray replaceEntry =
        "INSERT OR REPLACE INTO " + text + " (rowid, " + columns + ") VALUES (new.id, " + newValues + ");";
    connection.exec("CREATE TRIGGER IF NOT EXISTS \"" + textTable(R::collection) +
                    "_insert\" AFTER INSERT ON " + table + " BEGIN " + replaceEntry + " END");
    connection.exec("CREATE TRIGGER IF NOT EXISTS \"" + textTable(R::collection) +
                    "_update\" AFTER UPDATE OF id, " + columns + " ON " + table + " BEGIN DELETE FROM " +
                    text + " WHERE rowid = old.id; " + replaceEntry + " END");
    connection.exec("CREATE TRIGGER IF NOT EXISTS \"" + textTable(R::collection) +
                    "_delete\" AFTER DELETE ON " + table + " BEGIN DELETE FROM " + text +
                    " WHERE rowid = old.id; END");
    // A store written before the index existed.
    connection.exec("DELETE FROM " + text);
    connection.exec("INSERT INTO " + text + " (rowid, " + columns + ") SELECT id, " + values + " FROM " +
                    table);
    connection.exec("CREATE INDEX IF NOT EXISTS \"" + textTable(R::collection) + "_order\" ON " + table +
                    " (" + orderColumns + ")");
}

} // namespace SearchIndex
