#include "Query.h"

void QueryCore::addCondition(const QByteArray &column, const char *op,
                             std::initializer_list<StoreValue> values) {
    QByteArray condition = column + ' ' + op + ' ';
    condition += values.size() == 2 ? QByteArray("? AND ?") : QByteArray("?");
    m_conditions.append(condition);
    for (const StoreValue &value : values)
        m_values.append(value);
}

void QueryCore::addContains(const QByteArray &column, const QString &text, bool caseSensitive) {
    if (caseSensitive) {
        m_conditions.append("instr(" + column + ", ?) > 0");
        m_values.append(text);
        return;
    }
    // LIKE folds ASCII case; the pattern's own wildcards are escaped.
    QString pattern = text;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    m_conditions.append(column + " LIKE ? ESCAPE '\\'");
    m_values.append(QLatin1Char('%') + pattern + QLatin1Char('%'));
}

void QueryCore::addOrder(const QByteArray &column, Order order, bool caseInsensitive) {
    m_order.append(column + (caseInsensitive ? " COLLATE NOCASE" : "") +
                   (order == Descending ? " DESC" : " ASC"));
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
