#pragma once

#include "base/DateTime.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

struct sqlite3_stmt;

// A value bound into a query; booleans, enumerations and date-times travel as integers.
using StoreValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// Typed access to one prepared statement's parameters and current row, so that the record
// templates never touch the SQLite C interface.
class SqlRow {
public:
    explicit SqlRow(sqlite3_stmt *statement) : m_statement(statement) {}

    void bind(int index, const StoreValue &value);
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindReal(int index, double value);
    void bindText(int index, const QString &value);
    void bindBlobText(int index, const QByteArray &utf8);
    // Binds without copying: `utf8` must stay alive and unchanged until the statement is reset.
    void bindStaticText(int index, const QByteArray &utf8);

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray utf8(int column) const;

    // Steps once; true while a row is there. Throws StoreError on failure.
    bool step();

    sqlite3_stmt *statement() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};
