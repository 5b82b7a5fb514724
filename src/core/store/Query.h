#pragma once

#include "RecordBinding.h"
#include "StoreError.h"
#include "SyncState.h"

#include <QByteArray>
#include <QList>
#include <optional>

class Store;
class SqliteConnection;

// The SQL side of a query: conditions on named properties (checked against the record's field
// table, so no outside text ever becomes SQL), order, offset and limit. Values are bound.
class QueryCore {
public:
    enum Order { Ascending, Descending };

protected:
    void addCondition(const QByteArray &column, const char *op, std::initializer_list<StoreValue> values);
    void addContains(const QByteArray &column, const QString &text, bool caseSensitive);
    void addContainsAny(const QList<QByteArray> &columns, const QString &text);
    void addOrAbsent(const QByteArray &column, const char *op, const StoreValue &value);
    void addListHasOrEmpty(const QByteArray &column, const QString &item);
    void addWithoutLive(const QByteArray &other, const QByteArray &otherColumn,
                        const QByteArray &otherDeleted, const QByteArray &own, const QByteArray &ownColumn);
    void addOrder(const QByteArray &column, Order order, bool caseInsensitive);
    void addAfter(const QByteArray &column, Order order, bool caseInsensitive, const StoreValue &key,
                  qint64 id);
    QByteArray whereAndOrder(bool withOrder) const;
    QByteArray limitClause() const;
    void bindAll(SqlRow &row) const;

    QList<QByteArray> m_conditions;
    QList<StoreValue> m_values;
    QList<QByteArray> m_order;
    qint64 m_offset = 0;
    qint64 m_limit = -1;

    // A text searched with containsAny, and whether the collection's search index may serve it.
    std::optional<QString> m_searchText;
    QList<QByteArray> m_searchColumns;
    bool m_useSearchIndex = true;

    // The ids of the matches, in order, found through the search index of `table` (SearchIndex.h).
    QList<qint64> searchIds(SqliteConnection &connection, const char *table) const;
    QByteArray idSql(const QByteArray &from) const;
};

template <class R> class Query : public QueryCore {
public:
    explicit Query(Store &store) : m_store(store) {}

    template <class V> Query &equal(const char *property, const V &value) {
        addCondition(column(property), "=", {toValue(value)});
        return *this;
    }
    template <class V> Query &notEqual(const char *property, const V &value) {
        addCondition(column(property), "<>", {toValue(value)});
        return *this;
    }
    template <class V> Query &greater(const char *property, const V &value) {
        addCondition(column(property), ">", {toValue(value)});
        return *this;
    }
    template <class V> Query &greaterOrEqual(const char *property, const V &value) {
        addCondition(column(property), ">=", {toValue(value)});
        return *this;
    }
    template <class V> Query &less(const char *property, const V &value) {
        addCondition(column(property), "<", {toValue(value)});
        return *this;
    }
    // Inclusive at both ends.
    template <class V> Query &between(const char *property, const V &low, const V &high) {
        addCondition(column(property), "BETWEEN", {toValue(low), toValue(high)});
        return *this;
    }
    Query &contains(const char *property, const QString &text, bool caseSensitive = false) {
        addContains(column(property), text, caseSensitive);
        return *this;
    }
    // Any of the properties contains the text, ASCII letters compared without regard to case (as
    // LIKE does). A collection with a search index over exactly these properties answers it from
    // the index; the result is the same as the plain scan's.
    Query &containsAny(std::initializer_list<const char *> properties, const QString &text) {
        QList<QByteArray> columns;
        for (const char *property : properties)
            columns.append(column(property));
        addContainsAny(columns, text);
        return *this;
    }
    // The property is absent or at most the value (a date not set counts as long ago).
    template <class V> Query &atMostOrAbsent(const char *property, const V &value) {
        addOrAbsent(column(property), "<=", toValue(value));
        return *this;
    }
    // The property is absent or greater than the value (a date not set counts as never).
    template <class V> Query &greaterOrAbsent(const char *property, const V &value) {
        addOrAbsent(column(property), ">", toValue(value));
        return *this;
    }
    // A text property holding a list separated by commas has that item, or is empty (which means
    // every item, as a user's or a database's modules do).
    Query &listHasOrEmpty(const char *property, const QString &item) {
        addListHasOrEmpty(column(property), item);
        return *this;
    }
    // No record of collection O that is not deleted has its `otherProperty` equal to this record's
    // `ownProperty` (a company without a database: no database's companyId is its SQL id).
    template <class O> Query &withoutLive(const char *otherProperty, const char *ownProperty) {
        addWithoutLive(QByteArray(O::collection), Query<O>::column(otherProperty),
                       Query<O>::column("deleted"), QByteArray(R::collection), column(ownProperty));
        return *this;
    }
    // Answers containsAny by scanning the rows, as a collection without a search index does.
    Query &withoutSearchIndex() {
        m_useSearchIndex = false;
        return *this;
    }
    // Leaves out the records whose edit waits for a choice against the cloud's copy (SyncState).
    Query &withoutConflicts() {
        m_conditions.append(SyncState::withoutConflicts(R::collection));
        return *this;
    }
    Query &orderBy(const char *property, Order order = Ascending, bool caseInsensitive = false) {
        addOrder(column(property), order, caseInsensitive);
        return *this;
    }
    // Only the records that come after the one with that value of `property` and that id in the
    // order orderBy(property, order, caseInsensitive).orderBy("id", order): the next page of a list
    // from where the last one ended, in a form the property's index serves. SQLite puts a null first
    // in an ascending order and last in a descending one; so does this.
    Query &after(const char *property, Order order, bool caseInsensitive, const StoreValue &key, qint64 id) {
        addAfter(column(property), order, caseInsensitive, key, id);
        return *this;
    }
    Query &offset(qint64 offset) {
        m_offset = offset;
        return *this;
    }
    Query &limit(qint64 limit) {
        m_limit = limit;
        return *this;
    }

    QList<R> find();
    std::optional<R> findFirst();
    // The records of these ids, in this order (ids without a record are left out).
    QList<R> findByIds(const QList<qint64> &ids);
    qint64 count();
    // Removes the matches (whatever the order, offset or limit); answers how many.
    qint64 remove();
    QList<qint64> findIds();
    // The values of one integer property of the matches, in order.
    QList<qint64> integerProperty(const char *property);

private:
    template <class O> friend class Query;
    static QList<QByteArray> searchIndexColumns() {
        QList<QByteArray> columns;
        if constexpr (requires { R::searchFields; })
            for (const char *field : R::searchFields)
                columns.append(column(field));
        return columns;
    }
    static QByteArray column(const char *property) {
        if (qstrcmp(property, "id") != 0) {
            const FieldDescriptor<R> *field = findField<R>(property);
            if (!field || !field->stored())
                throw StoreError(QStringLiteral("Local store: %1 has no stored property %2")
                                     .arg(QLatin1String(R::collection), QLatin1String(property)));
        }
        return '"' + QByteArray(property) + '"';
    }

    template <class V> static StoreValue toValue(const V &value) {
        if constexpr (std::is_same_v<V, DateTime>)
            return value.isValid() ? StoreValue(value.toUsecsSinceEpoch()) : StoreValue();
        else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
            return qint64(value);
        else if constexpr (std::is_floating_point_v<V>)
            return double(value);
        else
            return QString(value);
    }

    Store &m_store;
};
