#pragma once

#include "Query.h"
#include "SearchIndex.h"
#include "Store.h"
#include "SyncState.h"
#include "WriteTransaction.h"

// Rows the store's last statement changed.
int storeChanges(Store &store);

// The records of one type in the local store, keyed by `id`.
template <class R> class Collection {
public:
    explicit Collection(Store &store) : m_store(store) {}

    // Inserts or replaces by key; a record holding the new-key marker gets the next free key,
    // written back into it. Runs in its own write transaction unless one is open.
    void put(R &record) {
        WriteTransaction transaction(m_store);
        write(record);
        transaction.commit();
    }
    void putMany(QList<R> &records) {
        WriteTransaction transaction(m_store);
        for (R &record : records)
            write(record);
        transaction.commit();
    }
    // Writes only the fields in which `record` differs from `stored`, the same record as the store
    // holds it now (read in the open transaction): the indexes and the search index of unchanged
    // fields are left alone, and an unchanged record costs no write at all. Answers false, writing
    // nothing, when the record is not in the store.
    bool putChanges(const R &stored, const R &record) {
        const QList<const FieldDescriptor<R> *> changed = RecordBinding::changedFields(stored, record);
        return changed.isEmpty() || putFields(record, changed);
    }
    // Writes these fields of a record already in the store; false when it is not there.
    bool putFields(const R &record, const QList<const FieldDescriptor<R> *> &fields) {
        QByteArray sql = "UPDATE \"" + QByteArray(R::collection) + "\" SET ";
        for (qsizetype i = 0; i < fields.size(); ++i)
            sql += QByteArray(i == 0 ? "\"" : ", \"") + fields[i]->name + "\" = ?";
        sql += " WHERE id = ?";
        WriteTransaction transaction(m_store);
        SqlRow row(m_store.connection().prepare(sql));
        QVarLengthArray<QByteArray, 64> texts;
        int index = 1;
        for (const FieldDescriptor<R> *field : fields)
            bindField(row, index++, *field, record, texts);
        row.bindInt(index, record.id);
        StatementScope scope(row.statement());
        row.step();
        const bool written = storeChanges(m_store) > 0;
        if (written)
            m_store.touch(R::collection);
        transaction.commit();
        return written;
    }
    bool remove(qint64 id) { return query().equal("id", id).remove() > 0; }
    std::optional<R> get(qint64 id) { return query().equal("id", id).findFirst(); }
    qint64 count() { return query().count(); }
    // Cheaper than count() == 0: stops at the first row.
    bool isEmpty() {
        SqlRow row(
            m_store.connection().prepare("SELECT 1 FROM \"" + QByteArray(R::collection) + "\" LIMIT 1"));
        StatementScope scope(row.statement());
        return !row.step();
    }
    Query<R> query() { return Query<R>(m_store); }

    static const QByteArray &selectColumns() {
        static const QByteArray sql = []() -> QByteArray {
            QByteArray select = "SELECT id";
            for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
                select += ", \"" + QByteArray(field->name) + '"';
            return select + " FROM \"" + R::collection + '"';
        }();
        return sql;
    }
    static R readRow(const SqlRow &row, const SecretCipher &cipher) {
        R record;
        record.id = row.integer(0);
        int column = 1;
        for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
            RecordBinding::readField(*field, record, row, column++, cipher);
        return record;
    }

private:
    // Texts are bound in place: their UTF-8 stays in `texts` until the statement is reset.
    void bindField(SqlRow &row, int index, const FieldDescriptor<R> &field, const R &record,
                   QVarLengthArray<QByteArray, 64> &texts) {
        StoreValue value = RecordBinding::storedValue(field, record, m_store.cipher());
        if (const QString *text = std::get_if<QString>(&value)) {
            texts.append(text->toUtf8());
            row.bindStaticText(index, texts.last());
        } else if (QByteArray *utf8 = std::get_if<QByteArray>(&value)) {
            texts.append(std::move(*utf8));
            row.bindStaticText(index, texts.last());
        } else {
            row.bind(index, value);
        }
    }

    // A new record whose SQL id the store holds already updates that row instead of adding a
    // second one, unless that row holds an edit waiting for export and the record does not: a
    // cloud copy never writes over such an edit unseen. RETURNING answers the row's key (none
    // when the held edit stayed).
    static QByteArray upsertSql() {
        QByteArray update;
        for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
            update += QByteArray(update.isEmpty() ? "" : ", ") + '"' + field->name + "\" = excluded.\"" +
                      field->name + '"';
        return insertSql(false).replace("INSERT OR REPLACE", "INSERT") +
               " ON CONFLICT (\"externalIntId\") WHERE \"externalIntId\" > 0 DO UPDATE SET " + update +
               " WHERE NOT (\"isToSynchronize\" = 1 AND excluded.\"isToSynchronize\" = 0) RETURNING id";
    }

    static QByteArray insertSql(bool withId) {
        QByteArray columns = withId ? "id" : "";
        QByteArray marks = withId ? "?" : "";
        for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>()) {
            columns += QByteArray(columns.isEmpty() ? "" : ", ") + '"' + field->name + '"';
            marks += QByteArray(marks.isEmpty() ? "?" : ", ?");
        }
        return "INSERT OR REPLACE INTO \"" + QByteArray(R::collection) + "\" (" + columns + ") VALUES (" +
               marks + ")";
    }

    void write(R &record) {
        const bool isNew = record.id == kNewKey;
        if constexpr (HasSqlId<R>) {
            if (!isNew)
                keepEditBase(record);
            if (record.externalIntId > 0) {
                if (isNew) {
                    writeBySqlId(record);
                    return;
                }
                // Another row of the same cloud record (left by an older version) goes: this one
                // stands for it from now on.
                static const QByteArray others = "DELETE FROM \"" + QByteArray(R::collection) +
                                                 "\" WHERE \"externalIntId\" = ? AND id <> ?";
                SqlRow other(m_store.connection().prepareStatic(others));
                other.bindInt(1, record.externalIntId);
                other.bindInt(2, record.id);
                StatementScope scope(other.statement());
                other.step();
            }
        }
        static const QByteArray withId = insertSql(true);
        static const QByteArray withoutId = insertSql(false);
        SqlRow row(m_store.connection().prepareStatic(isNew ? withoutId : withId));
        int index = 1;
        if (!isNew)
            row.bindInt(index++, record.id);
        QVarLengthArray<QByteArray, 64> texts;
        for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
            bindField(row, index++, *field, record, texts);
        StatementScope scope(row.statement());
        row.step();
        if (isNew)
            record.id = m_store.connection().lastInsertRowId();
        m_store.touch(R::collection);
    }

    // The first edit of a record the cloud knows keeps the cloud's version it started from, for
    // the merge with a change the cloud gets meanwhile (SyncState); a record written unmarked (the
    // cloud's copy, an export done) needs none any more.
    void keepEditBase(const R &record) {
        SqliteConnection &connection = m_store.connection();
        if (!record.isToSynchronize) {
            SyncState::forget(connection, R::collection, record.id);
            return;
        }
        const std::optional<R> stored = get(record.id);
        if (stored && stored->isToSynchronize)
            return; // an edit going on: its base stays
        if (stored && stored->externalIntId > 0)
            SyncState::write(connection, R::collection, record.id, {stored->toJson().toJson(), {}, {}});
        else
            SyncState::forget(connection, R::collection, record.id);
    }

    void writeBySqlId(R &record) {
        static const QByteArray upsert = upsertSql();
        SqlRow row(m_store.connection().prepareStatic(upsert));
        QVarLengthArray<QByteArray, 64> texts;
        int index = 1;
        for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
            bindField(row, index++, *field, record, texts);
        StatementScope scope(row.statement());
        if (row.step()) {
            record.id = row.integer(0);
            // An unmarked row keeps no state (see keepEditBase): only a marked copy written over
            // a row has one to drop. Not asked for each record of an import.
            if (record.isToSynchronize)
                SyncState::forget(m_store.connection(), R::collection, record.id);
            m_store.touch(R::collection);
            return;
        }
        // The held edit stayed: the record is that row.
        static const QByteArray holder = "SELECT id FROM \"" + QByteArray(R::collection) +
                                         "\" WHERE \"externalIntId\" = ? AND \"externalIntId\" > 0";
        SqlRow held(m_store.connection().prepareStatic(holder));
        held.bindInt(1, record.externalIntId);
        StatementScope heldScope(held.statement());
        if (held.step())
            record.id = held.integer(0);
    }

    Store &m_store;
};

template <class R> QList<R> Query<R>::find() {
    if constexpr (HasSearchIndex<R>) {
        if (m_searchText && m_useSearchIndex && m_searchColumns == searchIndexColumns() &&
            m_store.hasSearchIndex(R::collection))
            return findByIds(searchIds(m_store.connection(), R::collection));
    }
    SqlRow row(m_store.connection().prepare(Collection<R>::selectColumns() + whereAndOrder(true) +
                                            (m_order.isEmpty() ? " ORDER BY id" : "") + limitClause()));
    bindAll(row);
    StatementScope scope(row.statement());
    QList<R> records;
    while (row.step())
        records.append(Collection<R>::readRow(row, m_store.cipher()));
    return records;
}

template <class R> QList<R> Query<R>::findByIds(const QList<qint64> &ids) {
    QHash<qint64, R> byId;
    constexpr qsizetype kChunk = 200;
    for (qsizetype first = 0; first < ids.size(); first += kChunk) {
        const qsizetype count = std::min(kChunk, ids.size() - first);
        QByteArray marks = "?";
        for (qsizetype i = 1; i < count; ++i)
            marks += ",?";
        SqlRow row(
            m_store.connection().prepare(Collection<R>::selectColumns() + " WHERE id IN (" + marks + ')'));
        for (qsizetype i = 0; i < count; ++i)
            row.bindInt(int(i + 1), ids[first + i]);
        StatementScope scope(row.statement());
        while (row.step()) {
            R record = Collection<R>::readRow(row, m_store.cipher());
            const qint64 id = record.id;
            byId.insert(id, std::move(record));
        }
    }
    QList<R> records;
    records.reserve(ids.size());
    for (qint64 id : ids)
        if (auto found = byId.find(id); found != byId.end())
            records.append(std::move(found.value()));
    return records;
}

template <class R> std::optional<R> Query<R>::findFirst() {
    const qint64 limit = m_limit;
    m_limit = 1;
    QList<R> records = find();
    m_limit = limit;
    if (records.isEmpty())
        return std::nullopt;
    return std::move(records.first());
}

template <class R> qint64 Query<R>::count() {
    QByteArray sql = "SELECT COUNT(*) FROM \"" + QByteArray(R::collection) + '"' + whereAndOrder(false);
    if (m_limit >= 0 || m_offset > 0)
        sql = "SELECT COUNT(*) FROM (SELECT id FROM \"" + QByteArray(R::collection) + '"' +
              whereAndOrder(false) + limitClause() + ")";
    SqlRow row(m_store.connection().prepare(sql));
    bindAll(row);
    StatementScope scope(row.statement());
    return row.step() ? row.integer(0) : 0;
}

template <class R> qint64 Query<R>::remove() {
    WriteTransaction transaction(m_store);
    SqlRow row(m_store.connection().prepare("DELETE FROM \"" + QByteArray(R::collection) + '"' +
                                            whereAndOrder(false)));
    bindAll(row);
    StatementScope scope(row.statement());
    row.step();
    const qint64 removed = storeChanges(m_store);
    if (removed > 0) {
        // A key can be given again to a new row: the state of a removed one goes with it.
        if constexpr (HasSqlId<R>)
            SyncState::forgetRemoved(m_store.connection(), R::collection);
        m_store.touch(R::collection);
    }
    transaction.commit();
    return removed;
}

template <class R> QList<qint64> Query<R>::integerProperty(const char *property) {
    SqlRow row(m_store.connection().prepare("SELECT " + column(property) + " FROM \"" +
                                            QByteArray(R::collection) + '"' + whereAndOrder(true) +
                                            (m_order.isEmpty() ? " ORDER BY id" : "") + limitClause()));
    bindAll(row);
    StatementScope scope(row.statement());
    QList<qint64> values;
    while (row.step())
        values.append(row.isNull(0) ? kNullInt : row.integer(0));
    return values;
}

template <class R> QList<qint64> Query<R>::findIds() {
    return integerProperty("id");
}
