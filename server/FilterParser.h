#pragma once

#include "TableSchema.h"

#include <QList>
#include <QString>
#include <memory>
#include <variant>

// A filter of the list endpoint, e.g. "[SQLID] BETWEEN 1 AND 100000 AND ([Modified] >
// '2024-05-01T10:00:00.000')". The text is parsed into a tree over the table's whitelisted columns and turned
// into an SQL condition whose constants are bound parameters: nothing of the request's text reaches SQL.

using SqlValue = std::variant<qint64, QString>;

struct FilterNode {
    enum class Kind { And, Equal, Greater, Between, IsNotNull };
    Kind kind;
    const FilterColumn *column = nullptr; // for comparisons
    QList<SqlValue> values;               // 1 for = and >, 2 for BETWEEN
    std::unique_ptr<FilterNode> left;     // for And
    std::unique_ptr<FilterNode> right;
};

struct SqlCondition {
    QString sql; // "" when the filter is empty: every record
    QList<SqlValue> params;
};

class FilterParser {
public:
    static constexpr int kMaxLength = 4000;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxPredicates = 32;

    // Parses `text` against `columns`; on failure returns null and sets `error` to a text fit for
    // the client ("Invalid filter: ..."). A blank filter gives null with `error` left empty.
    static std::unique_ptr<FilterNode> parse(const QString &text, const QList<FilterColumn> &columns,
                                             QString *error);

    static SqlCondition toSql(const FilterNode *root);

    // parse + toSql; false with `error` set when the filter is refused.
    static bool compile(const QString &text, const QList<FilterColumn> &columns, SqlCondition *out,
                        QString *error);
};
