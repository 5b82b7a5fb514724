/*
 * Feeds filter texts to FilterParser::compile together with a table's column list from TableSchema
 * and checks the SQL with its ? placeholders, the separately bound values, or the error text. The
 * two table-driven tests take their rows from the matching _data slot, which Qt Test runs first.
 * Accepted filters must match SQL and values exactly, while refused ones need the common prefix
 * and a fragment of the reason. The remaining tests cover dates as bound instants, with
 * CloudDate's own parsing and formatting, and the difference in columns between tables.
 */
#include "CloudDate.h"
#include "FilterParser.h"
#include "TableSchema.h"

#include <QTest>

namespace {

// Text values get quotes and integers stay bare, so an expected string also pins the bound type:
// 12 is an integer, '12' would be text.
QString paramsText(const QList<SqlValue> &params) {
    QStringList parts;
    for (const SqlValue &v : params) {
        // Quotes inside a text are not doubled here, so the value o'brien prints as 'o'brien'.
        parts << (std::holds_alternative<qint64>(v)
                      ? QString::number(std::get<qint64>(v))
                      : QLatin1Char('\'') + std::get<QString>(v) + QLatin1Char('\''));
    }
    return parts.join(QLatin1Char(','));
}

// The result of find is dereferenced directly, so these tests depend on adminuser being a known
// table.
const QList<FilterColumn> &userColumns() {
    return TableSchema::find(QStringLiteral("adminuser"))->filterColumns;
}

} // namespace

class TestFilterParser : public QObject {
    Q_OBJECT

private slots:
    void acceptsTheClientsForms_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("params");

        // A filter of blanks alone is a success with no condition, not an error.
        QTest::newRow("blank") << "  "
                               << ""
                               << "";
        // The AND here belongs to the range, so this is one condition and gets no outer
        // parentheses.
        QTest::newRow("paging") << "[SQLID] BETWEEN 1 AND 100000"
                                << "sqlid BETWEEN ? AND ?"
                                << "1,100000";
        // The first AND closes the range and the second joins two conditions. The joined pair gets
        // one set of parentheses, and the caller's own pair around the single comparison
        // disappears.
        QTest::newRow("paging and caller filter") << "[SQLID] BETWEEN 251 AND 100250 AND ([reseller_Id] = 3)"
                                                  << "(sqlid BETWEEN ? AND ? AND reseller_id = ?)"
                                                  << "251,100250,3";
        QTest::newRow("modified not null") << " [Modified] IS NOT NULL "
                                           << "modified IS NOT NULL"
                                           << "";
        // Inside a constant two quotes stand for one, so the bound value is o'brien, with the
        // outer quotes added by paramsText.
        QTest::newRow("login with doubled quote") << "[login] = 'o''brien'"
                                                  << "login = ?"
                                                  << "'o'brien'";
        // Characters and words that are refused outside quotes are plain data inside them and end
        // up in a single bound value.
        QTest::newRow("text keeps separators and keywords") << "[login] = 'a&b=c+d #x AND ) ; --'"
                                                            << "login = ?"
                                                            << "'a&b=c+d #x AND ) ; --'";
        QTest::newRow("lower-case names and keywords") << "[sqlid] > 5 and [LOGIN] = 'x'"
                                                       << "(sqlid > ? AND login = ?)"
                                                       << "5,'x'";
        // The column decides the bound type: the quoted '12' for company_Id is bound as the
        // integer 12.
        QTest::newRow("nested parentheses") << "(([deleted] = 0) AND ([company_Id] = '12'))"
                                            << "(deleted = ? AND company_id = ?)"
                                            << "0,12";
        // One empty text is bound here, shown as a pair of quotes, whereas the blank filter binds
        // nothing.
        QTest::newRow("empty text constant") << "[login] = ''"
                                             << "login = ?"
                                             << "''";
    }

    void acceptsTheClientsForms() {
        QFETCH(QString, filter);
        SqlCondition condition;
        QString error;
        QVERIFY2(FilterParser::compile(filter, userColumns(), &condition, &error), qPrintable(error));
        QFETCH(QString, sql);
        QFETCH(QString, params);
        QCOMPARE(condition.sql, sql);
        QCOMPARE(paramsText(condition.params), params);
    }

    // Dates are compared as instants: a local-time text from the client and a UTC text of the
    // server that denote the same moment give the same bound value.
    void datesBecomeInstants() {
        // The local text carries no offset, so compile has to read it as local time; the other
        // text names the same moment in UTC and is marked by the appended Z.
        const QDateTime local(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
        const QString localText = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        const QString utcText =
            local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');

        SqlCondition a;
        SqlCondition b;
        QString error;
        QVERIFY(FilterParser::compile(QStringLiteral(" [Modified] > '%1' ").arg(localText), userColumns(), &a,
                                      &error));
        QVERIFY(FilterParser::compile(QStringLiteral("[Modified] > '%1'").arg(utcText), userColumns(), &b,
                                      &error));
        QCOMPARE(a.sql, QStringLiteral("modified > ?"));
        // Bound dates count microseconds since the epoch, hence the factor 1000 on Qt's
        // milliseconds.
        QCOMPARE(std::get<qint64>(a.params.at(0)), local.toMSecsSinceEpoch() * 1000);
        QCOMPARE(std::get<qint64>(b.params.at(0)), std::get<qint64>(a.params.at(0)));

        // 10:00 at +02:00 is 08:00 UTC, and the fraction .000123 adds 123 microseconds, which a
        // millisecond reading would lose.
        QCOMPARE(CloudDate::parse(QStringLiteral("2024-05-01T10:00:00.000123+02:00")),
                 std::optional<qint64>(
                     QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch() * 1000 + 123));
        QCOMPARE(CloudDate::format(*CloudDate::parse(QStringLiteral("1999-12-31T23:59:59.999Z"))),
                 QStringLiteral("1999-12-31T23:59:59.999Z"));
        // 30 February does not exist, so parse must give no value instead of rolling over into
        // March.
        QVERIFY(!CloudDate::parse(QStringLiteral("2024-02-30T10:00:00")));
    }

    void refusesEverythingElse_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("reason");

        QTest::newRow("or injection") << "[login] = 'x' OR '1'='1'"
                                      << "unsupported word \"OR\"";
        // The two quotes form a complete empty constant, which leaves the semicolon outside any
        // text, where it is refused.
        QTest::newRow("statement after constant") << "[login] = ''; DROP TABLE adminuser; --'"
                                                  << "unexpected character \";\"";
        QTest::newRow("comment") << "[SQLID] > 0 -- rest"
                                 << "unexpected character \"-\"";
        QTest::newRow("block comment") << "[SQLID] > 0 /* x */"
                                       << "unexpected character \"/\"";
        QTest::newRow("unknown column") << "[password] = 'x'"
                                        << "unknown column [password]";
        // The answer has the same wording as for a name that is no column at all.
        QTest::newRow("store column not offered") << "[json] = 'x'"
                                                  << "unknown column [json]";
        // Column names count only in square brackets; a bare word is judged as a keyword.
        QTest::newRow("bare identifier") << "sqlid = 1"
                                         << "unsupported word \"sqlid\"";
        QTest::newRow("constant comparison") << "1 = 1"
                                             << "expected a column name";
        QTest::newRow("unterminated constant") << "[login] = 'abc"
                                               << "unterminated quoted constant";
        // The last two quotes read as one escaped quote, so the constant is still open when the
        // filter ends.
        QTest::newRow("doubled quote at the end") << "[login] = 'abc''"
                                                  << "unterminated quoted constant";
        QTest::newRow("unclosed parenthesis") << "([SQLID] > 1"
                                              << "unbalanced parenthesis";
        QTest::newRow("extra parenthesis") << "[SQLID] > 1)"
                                           << "unbalanced parenthesis";
        // The word is reported although the parenthesis before it is already misplaced, as the
        // next row shows, so words are checked ahead of the structure.
        QTest::newRow("subquery") << "[SQLID] > (SELECT 1)"
                                  << "unsupported word \"SELECT\"";
        // Parentheses may group conditions but not wrap a constant.
        QTest::newRow("parenthesised constant") << "[SQLID] > (1)"
                                                << "expected a constant";
        QTest::newRow("other operator") << "[SQLID] < 5"
                                        << "unexpected character \"<\"";
        QTest::newRow("like") << "[login] LIKE '%'"
                              << "unsupported word \"LIKE\"";
        // Of the two null tests only IS NOT NULL is accepted, so the complaint is about the
        // missing NOT.
        QTest::newRow("is null") << "[Modified] IS NULL"
                                 << "expected NOT after IS";
        QTest::newRow("between without and") << "[SQLID] BETWEEN 1"
                                             << "expected AND after BETWEEN";
        QTest::newRow("dangling and") << "[login] = 'a' AND"
                                      << "expected a column name";
        QTest::newRow("text for an integer") << "[SQLID] = 'one'"
                                             << "[SQLID] needs an integer";
        QTest::newRow("not a date") << "[Modified] > 'yesterday'"
                                    << "needs an ISO-8601 date";
        // Twenty digits exceed the largest qint64, 9223372036854775807, and must give an error,
        // not a wrapped or clipped value.
        QTest::newRow("number out of range") << "[SQLID] = 99999999999999999999"
                                             << "number out of range";
        QTest::newRow("real number") << "[SQLID] = 1.5"
                                     << "malformed number";
        QTest::newRow("empty column") << "[] = 1"
                                      << "malformed column name";
        // Forty levels are over the limit while the two levels of the accepted nested row are not;
        // the exact limit is not pinned.
        QTest::newRow("deep nesting")
            << QString(40, QLatin1Char('(')) + "[SQLID] = 1" + QString(40, QLatin1Char(')'))
            << "too many nested parentheses";
        // The starting condition plus 40 repeats makes 41, each valid alone, so only their number
        // can be the reason for refusal.
        QString many = QStringLiteral("[SQLID] = 1");
        for (int i = 0; i < 40; ++i) {
            many += QStringLiteral(" AND [SQLID] = 1");
        }
        QTest::newRow("too many conditions") << many << "too many conditions";
        // The constant is well formed, so length is the sole objection. The fragment stops before
        // the figure, which keeps the row valid if the limit moves a little.
        QTest::newRow("too long") << "[login] = '" + QString(5000, QLatin1Char('x')) + "'"
                                  << "longer than";
    }

    void refusesEverythingElse() {
        QFETCH(QString, filter);
        QFETCH(QString, reason);
        SqlCondition condition;
        QString error;
        QVERIFY(!FilterParser::compile(filter, userColumns(), &condition, &error));
        QVERIFY2(error.startsWith(QLatin1String("Invalid filter: ")), qPrintable(error));
        // A fragment is enough, so the message may add details around the reason.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Columns are per table: "login" exists only for users, "company_Id" only where records have it.
    void columnsFollowTheTable() {
        // Both objects are reused by all three calls; just the results are checked, and the error
        // is printed only for the last one.
        SqlCondition condition;
        QString error;
        const TableDef *company = TableSchema::find(QStringLiteral("admincompany"));
        QVERIFY(!FilterParser::compile(QStringLiteral("[login] = 'a'"), company->filterColumns, &condition,
                                       &error));
        QVERIFY(!FilterParser::compile(QStringLiteral("[company_Id] = 1"), company->filterColumns, &condition,
                                       &error));
        const TableDef *device = TableSchema::find(QStringLiteral("admindevice"));
        QVERIFY2(FilterParser::compile(QStringLiteral("[company_Id] = 1"), device->filterColumns, &condition,
                                       &error),
                 qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestFilterParser)
#include "tst_FilterParser.moc"
