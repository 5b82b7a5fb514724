/*
 * Moves typed values into the parameters of one prepared statement and out of its current row. A
 * caller binds, then calls step and reads columns as long as it answers true. Parameters count
 * from 1 and columns from 0, as in SQLite. The statement is only borrowed: resetting and
 * finalizing it is left to others.
 */
#include "SqlRow.h"

#include "StoreError.h"

#include <sqlite3.h>

void SqlRow::bind(int index, const StoreValue &value) {
    std::visit(
        [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            // Chosen at compile time by the type held. The last branch takes QByteArray, and would
            // also take any type added to StoreValue later.
            if constexpr (std::is_same_v<V, std::monostate>)
                bindNull(index);
            else if constexpr (std::is_same_v<V, qint64>)
                bindInt(index, v);
            else if constexpr (std::is_same_v<V, double>)
                bindReal(index, v);
            else if constexpr (std::is_same_v<V, QString>)
                bindText(index, v);
            else
                bindBlobText(index, v);
        },
        value);
}

void SqlRow::bindNull(int index) {
    sqlite3_bind_null(m_statement, index);
}
void SqlRow::bindInt(int index, qint64 value) {
    sqlite3_bind_int64(m_statement, index, value);
}
void SqlRow::bindReal(int index, double value) {
    sqlite3_bind_double(m_statement, index, value);
}

void SqlRow::bindText(int index, const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone when this returns.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlRow::bindBlobText(int index, const QByteArray &utf8) {
    // Bound as TEXT although it comes as bytes: SQLite never finds a BLOB equal to a TEXT.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlRow::bindStaticText(int index, const QByteArray &utf8) {
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

bool SqlRow::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
qint64 SqlRow::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}
double SqlRow::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

QString SqlRow::text(int column) const {
    // The text is fetched before its size, because fetching may convert the value and change its
    // length. A NULL column gives a null pointer and size 0, hence an empty string.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqlRow::utf8(int column) const {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

bool SqlRow::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Every other code ends here, a busy time-out included. sqlite3_sql keeps the `?` marks, so
    // bound values do not reach the message.
    sqlite3 *db = sqlite3_db_handle(m_statement);
    throw StoreError(
        QStringLiteral("Local store: %1 (%2)")
            .arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sqlite3_sql(m_statement))));
}
