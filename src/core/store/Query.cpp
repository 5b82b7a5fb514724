#include "Query.h"

#include "SearchIndex.h"

#include <cmath>

namespace {
// LIKE folds ASCII case; the pattern's own wildcards are escaped.
QString likePattern(const QString &text) {
    QString pattern = text;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

// Relative costs of the two ways to a page of matches, per row: a candidate from the trigram
// index (read from the table, checked, sorted) against a row of the list order's covering index
// (stepped over and checked). Measured with bench/list_bench.
constexpr double kCandidateCost = 6.0;
constexpr double kOrderedRowCost = 1.0;
// How far the list order is walked for a term of one or two characters before it counts as rare:
// SQLite steps per row wanted (about 25 steps per row walked, so 400 rows walked per row wanted).
constexpr qint64 kShortWalkSteps = 10000;
} // namespace

void QueryCore::addCondition(const QByteArray &column, const char *op,
                             std::initializer_list<StoreValue> values) {
    QByteArray condition = column + ' ' + op + ' ';
    condition += values.size() == 2 ? QByteArray("? AND ?") : QByteArray("?");
    m_conditions.append(condition);
    for (const StoreValue &value : values)
        m_values.append(value);
    // The SQL id's index holds the records the cloud knows (SQL id above 0); SQLite uses it only
    // when the query says that in so many words, which a bound value cannot.
    const qint64 *low = std::get_if<qint64>(values.begin());
    const bool positive = low && (*low > 0 || (*low == 0 && qstrcmp(op, ">") == 0));
    const bool upward = qstrcmp(op, "=") == 0 || qstrcmp(op, ">") == 0 || qstrcmp(op, ">=") == 0 ||
                        qstrcmp(op, "BETWEEN") == 0;
    if (column == "\"externalIntId\"" && upward && positive)
        m_conditions.append("\"externalIntId\" > 0");
}

void QueryCore::addContains(const QByteArray &column, const QString &text, bool caseSensitive) {
    if (caseSensitive) {
        m_conditions.append("instr(" + column + ", ?) > 0");
        m_values.append(text);
        return;
    }
    m_conditions.append(column + " LIKE ? ESCAPE '\\'");
    m_values.append(likePattern(text));
}

void QueryCore::addContainsAny(const QList<QByteArray> &columns, const QString &text) {
    QByteArray condition;
    for (const QByteArray &column : columns) {
        condition += (condition.isEmpty() ? "(" : " OR ") + column + " LIKE ? ESCAPE '\\'";
        m_values.append(likePattern(text));
    }
    m_conditions.append(condition + ')');
    m_searchText = text;
    m_searchColumns = columns;
}

void QueryCore::addOrAbsent(const QByteArray &column, const char *op, const StoreValue &value) {
    m_conditions.append("(" + column + " IS NULL OR " + column + ' ' + op + " ?)");
    m_values.append(value);
}

void QueryCore::addListHasOrEmpty(const QByteArray &column, const QString &item) {
    m_conditions.append("(" + column + " = '' OR instr(',' || " + column + " || ',', ?) > 0)");
    m_values.append(QLatin1Char(',') + item + QLatin1Char(','));
}

void QueryCore::addWithoutLive(const QByteArray &other, const QByteArray &otherColumn,
                               const QByteArray &otherDeleted, const QByteArray &own,
                               const QByteArray &ownColumn) {
    const QByteArray otherTable = '"' + other + '"';
    m_conditions.append("NOT EXISTS (SELECT 1 FROM " + otherTable + " AS o WHERE o." + otherColumn + " = \"" +
                        own + "\"." + ownColumn + " AND o." + otherDeleted + " = 0)");
}

QByteArray QueryCore::idSql(const QByteArray &from) const {
    return "SELECT id FROM " + from + whereAndOrder(true) + (m_order.isEmpty() ? " ORDER BY id" : "") +
           limitClause();
}

QList<qint64> QueryCore::searchIds(SqliteConnection &connection, const char *table) const {
    const auto collect = [&connection, this](const QByteArray &sql, const QString &match) {
        SqlRow row(connection.prepare(sql));
        int first = 1;
        if (!match.isEmpty())
            row.bindText(first++, match);
        for (int i = 0; i < m_values.size(); ++i)
            row.bind(first + i, m_values[i]);
        StatementScope scope(row.statement());
        QList<qint64> ids;
        while (row.step())
            ids.append(row.integer(0));
        return ids;
    };
    const QByteArray tableName = SearchIndex::quoted(table);
    const QByteArray text = '"' + SearchIndex::textTable(table) + '"';
    const auto walk = [&] { return collect(idSql(tableName), QString()); };
    const auto fromIndex = [&](const QString &expression) {
        return collect(idSql("(SELECT rowid AS searchRowId FROM " + text + " WHERE " + text +
                             " MATCH ?) CROSS JOIN " + tableName + " ON id = searchRowId"),
                       expression);
    };
    const auto quotedTerm = [](QString term) -> QString {
        term.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + term + QLatin1Char('"');
    };
    const QList<uint> points = m_searchText.value_or(QString()).toUcs4();
    if (points.isEmpty())
        return walk();
    qint64 rows = 0;
    {
        SqlRow row(connection.prepare("SELECT max(id) FROM " + tableName));
        StatementScope scope(row.statement());
        rows = row.step() && !row.isNull(0) ? row.integer(0) : 0;
    }
    const double wanted = double(m_offset) + double(m_limit < 0 ? rows : m_limit);

    if (points.size() < 3) {
        // A term of one or two characters has no trigram of its own. Most such terms are frequent,
        // and walking the list order fills the page early; the walk gets a budget, and a term it
        // does not find within it is rare: its rows are those of the trigrams that begin with it
        // (fields end with two marks, so every place the term stands begins one).
        QList<qint64> ids;
        if (connection.runWithin(qint64(wanted) * kShortWalkSteps, [&] { ids = walk(); }))
            return ids;
        const QString prefix = m_searchText->toLower();
        QList<uint> next = prefix.toUcs4();
        ++next.last();
        SqlRow row(connection.prepare("SELECT term FROM \"" + SearchIndex::termsTable(table) +
                                      "\" WHERE term >= ? AND term < ?"));
        row.bindText(1, prefix);
        row.bindText(2, QString::fromUcs4(reinterpret_cast<const char32_t *>(next.constData()), next.size()));
        StatementScope scope(row.statement());
        QString expression;
        while (row.step())
            expression +=
                (expression.isEmpty() ? QString() : QStringLiteral(" OR ")) + quotedTerm(row.text(0));
        return expression.isEmpty() ? QList<qint64>() : fromIndex(expression);
    }

    // Every trigram of the text must be in a matching row.
    QString expression;
    QStringList trigrams;
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        const QString trigram =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + i), 3);
        if (trigrams.contains(trigram))
            continue;
        trigrams.append(trigram);
        expression += (expression.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedTerm(trigram);
    }
    // Walking the list order visits about (offset + page) × rows / matches rows; the index hands
    // every candidate, to be read, checked and sorted. The index counts the rows holding every
    // trigram only up to the number past which the walk is the cheaper way, so that counting costs
    // no more than a page. The count only chooses the way: both answer the same rows, since the
    // LIKE condition is checked either way.
    const qint64 worthIt = qint64(std::sqrt(wanted * double(rows) * kOrderedRowCost / kCandidateCost));
    SqlRow row(connection.prepare("SELECT count(*) FROM (SELECT rowid FROM " + text + " WHERE " + text +
                                  " MATCH ? LIMIT ?)"));
    row.bindText(1, expression);
    row.bindInt(2, worthIt + 1);
    {
        StatementScope scope(row.statement());
        if (!row.step() || row.integer(0) > worthIt)
            return walk();
    }
    return fromIndex(expression);
}

void QueryCore::addOrder(const QByteArray &column, Order order, bool caseInsensitive) {
    m_order.append(column + (caseInsensitive ? " COLLATE NOCASE" : "") +
                   (order == Descending ? " DESC" : " ASC"));
}

void QueryCore::addAfter(const QByteArray &column, Order order, bool caseInsensitive, const StoreValue &key,
                         qint64 id) {
    const QByteArray sorted = column + (caseInsensitive ? " COLLATE NOCASE" : "");
    const QByteArray beyond = order == Ascending ? " > ?" : " < ?";
    const QByteArray reached = order == Ascending ? " >= ?" : " <= ?";
    const bool nullKey = std::holds_alternative<std::monostate>(key);
    if (nullKey && order == Ascending) {
        // The nulls come first: the rest of them, then every value.
        m_conditions.append("((" + column + " IS NULL AND id" + beyond + ") OR " + column + " IS NOT NULL)");
        m_values.append(id);
    } else if (nullKey) {
        // The nulls come last: only the rest of them.
        m_conditions.append("(" + column + " IS NULL AND id" + beyond + ")");
        m_values.append(id);
    } else {
        // The value's own range first, which the index narrows to; the id orders equal values.
        QByteArray condition = "(" + sorted + reached + " AND (" + sorted + beyond + " OR id" + beyond + "))";
        if (order == Descending)
            condition = "(" + condition + " OR " + column + " IS NULL)";
        m_conditions.append(condition);
        m_values << key << key << id;
    }
}

QByteArray QueryCore::whereAndOrder(bool withOrder) const {
    QByteArray sql;
    if (!m_conditions.isEmpty())
        sql += " WHERE " + m_conditions.join(" AND ");
    if (withOrder && !m_order.isEmpty())
        sql += " ORDER BY " + m_order.join(", ");
    return sql;
}

QByteArray QueryCore::limitClause() const {
    if (m_limit < 0 && m_offset <= 0)
        return {};
    return " LIMIT " + QByteArray::number(m_limit < 0 ? -1 : m_limit) + " OFFSET " +
           QByteArray::number(m_offset);
}

void QueryCore::bindAll(SqlRow &row) const {
    for (int i = 0; i < m_values.size(); ++i)
        row.bind(i + 1, m_values[i]);
}
