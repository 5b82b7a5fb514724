// The list endpoint's filter, parsed and turned into SQL against the columns of one of the
// cloud's tables.
//
// Input: [table] filter text (UTF-8)...
//   table: the index of the table in TableSchema::tables(), modulo their number.
// Whatever the text, the SQL holds only the table's own column names and fixed words, with one
// bound parameter per "?".

#include "FuzzSupport.h"

#include "FilterParser.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QSet<QString> &sqlWords() {
    static const QSet<QString> words{QStringLiteral("AND"), QStringLiteral("BETWEEN"), QStringLiteral("IS"),
                                     QStringLiteral("NOT"), QStringLiteral("NULL"),    QStringLiteral("="),
                                     QStringLiteral(">"),   QStringLiteral("?")};
    return words;
}

// The tree: an And joins two nodes; a comparison names a column of the table and holds constants
// of the column's type, as many as its operator takes. Answers the number of comparisons.
int checkNode(const FilterNode *node, const QList<FilterColumn> &columns) {
    FUZZ_CHECK(node);
    if (node->kind == FilterNode::Kind::And) {
        FUZZ_CHECK(!node->column && node->values.isEmpty());
        return checkNode(node->left.get(), columns) + checkNode(node->right.get(), columns);
    }
    FUZZ_CHECK(!node->left && !node->right);
    FUZZ_CHECK(node->column >= columns.constData() && node->column < columns.constData() + columns.size());
    switch (node->kind) {
    case FilterNode::Kind::Equal:
    case FilterNode::Kind::Greater:
        FUZZ_CHECK(node->values.size() == 1);
        break;
    case FilterNode::Kind::Between:
        FUZZ_CHECK(node->values.size() == 2);
        break;
    case FilterNode::Kind::IsNotNull:
        FUZZ_CHECK(node->values.isEmpty());
        break;
    case FilterNode::Kind::And:
        break;
    }
    for (const SqlValue &value : node->values) {
        const bool text = node->column->type == ColumnType::Text;
        FUZZ_CHECK(std::holds_alternative<QString>(value) == text);
        if (node->column->type == ColumnType::Bool)
            FUZZ_CHECK(std::get<qint64>(value) == 0 || std::get<qint64>(value) == 1);
    }
    return 1;
}

void checkSql(const SqlCondition &condition, const QList<FilterColumn> &columns) {
    int depth = 0;
    qsizetype marks = 0;
    for (const QChar c : condition.sql) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        FUZZ_CHECK(depth >= 0);
        marks += c == QLatin1Char('?');
    }
    FUZZ_CHECK(depth == 0);
    FUZZ_CHECK(marks == condition.params.size());
    static const QRegularExpression separators(QStringLiteral("[() ]+"));
    for (const QString &word : condition.sql.split(separators, Qt::SkipEmptyParts)) {
        if (sqlWords().contains(word))
            continue;
        bool column = false;
        for (const FilterColumn &c : columns)
            column = column || c.sqlColumn == word;
        FUZZ_CHECK(column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const QList<TableDef> &tables = TableSchema::tables();
    const TableDef &table = tables[data[0] % tables.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    SqlCondition condition;
    QString error;
    const bool ok = FilterParser::compile(text, table.filterColumns, &condition, &error);
    if (!ok) {
        FUZZ_CHECK(error.startsWith(QLatin1String("Invalid filter: ")));
        static const QRegularExpression position(QStringLiteral(" at position (\\d+)$"));
        if (const QRegularExpressionMatch match = position.match(error); match.hasMatch()) {
            const qsizetype at = match.captured(1).toLongLong();
            FUZZ_CHECK(at >= 1 && at <= text.size() + 1);
        }
        FUZZ_CHECK(!text.trimmed().isEmpty());
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(text.size() <= FilterParser::kMaxLength);
    FUZZ_CHECK(condition.sql.isEmpty() == text.trimmed().isEmpty());
    checkSql(condition, table.filterColumns);

    // The tree that compile() turned into this SQL.
    QString again;
    const std::unique_ptr<FilterNode> root = FilterParser::parse(text, table.filterColumns, &again);
    FUZZ_CHECK(again.isEmpty());
    FUZZ_CHECK(bool(root) == !condition.sql.isEmpty());
    if (root) {
        FUZZ_CHECK(checkNode(root.get(), table.filterColumns) <= FilterParser::kMaxPredicates);
        const SqlCondition same = FilterParser::toSql(root.get());
        FUZZ_CHECK(same.sql == condition.sql && same.params == condition.params);
    }
    return 0;
}
