#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The cloud tables the server knows, their JSON fields and the columns a filter may name.
// Records are kept as their JSON text; these declarations are what a stored record is checked
// against and completed with, so every answer carries every key a client reads.

// Int is 64 bits wide; Int32, Int8 and Real32 are the narrower fields the client keeps at that width.
enum class FieldKind { Text, NullableText, Int, Int32, Int8, Real32, Bool, DateTime, IntList };

struct FieldDef {
    QString key;
    FieldKind kind;
};

enum class ColumnType { Int, Date, Text, Bool };

// A column a filter may name: `name` is matched case-insensitively against "[name]" in a filter;
// `sqlColumn` is the store's column, never taken from the request.
struct FilterColumn {
    QString name;
    QString sqlColumn;
    ColumnType type;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<FilterColumn> filterColumns;
    bool hasCompany = false;
    QJsonObject defaults; // every key at its default
};

class TableSchema {
public:
    static const QList<TableDef> &tables();
    static const TableDef *find(const QString &name);
    static QStringList tableNames();

    // Checks the JSON types of a received record and fills the keys it lacks with their defaults.
    // Unknown keys and wrongly typed values are refused with a message naming the key.
    static bool normalize(const TableDef &table, const QJsonObject &in, QJsonObject *out, QString *error);

    // The exact value of a JSON number that is a whole number within 64 bits; nothing for any other
    // value (a fraction, 1e308, a text, null...).
    static std::optional<qint64> integer(const QJsonValue &value);

    // The record of `table` with every key at its default.
    static QJsonObject defaults(const TableDef &table);
};
