/*
 * Checks how the admin program's command line, the ORVANE_API_URL variable and the language
 * sources turn into settings. Both tests are table-driven: the data function fills rows, and the
 * test function runs once per row, parses the arguments behind a program name and compares the
 * result. A refused command line shows as a non-empty error in the parsed options. The language
 * test passes the parsed option on to Language::choose together with a stored setting and a
 * platform locale, so it covers the parser and the order of precedence in one go.
 */
#include "AdminOptions.h"
#include "base/Language.h"

#include <QtTest>

class TestAdminOptions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" by name, so the two must be
    // renamed together or the test runs without its rows.
    void commandLine_data();
    void commandLine();
    void language_data();
    void language();
};

void TestAdminOptions::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("refused");
    // An empty variable counts as none: the row still expects the built-in local address.
    QTest::newRow("default") << QStringList{} << ""
                             << "http://127.0.0.1:8080/"
                             << "" << false;
    QTest::newRow("environment") << QStringList{} << "https://cloud.example/api"
                                 << "https://cloud.example/api/"
                                 << "" << false;
    QTest::newRow("option wins over environment")
        << QStringList{"--api-url", "http://127.0.0.1:9000/"} << "https://cloud.example/"
        << "http://127.0.0.1:9000/"
        << "" << false;
    QTest::newRow("data directory") << QStringList{"--data-dir", "/tmp/x"} << ""
                                    << "http://127.0.0.1:8080/"
                                    << "/tmp/x" << false;
    // The scheme decides here: a file address is well formed, yet the command line is refused. The
    // address and directory columns stay empty because a refused row is not compared further.
    QTest::newRow("not a web address") << QStringList{"--api-url", "file:///etc/passwd"} << ""
                                       << ""
                                       << "" << true;
    QTest::newRow("unknown option") << QStringList{"--nope"} << ""
                                    << ""
                                    << "" << true;
}

void TestAdminOptions::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    // The variable belongs to the whole process, so it is set just for the parse and removed
    // before the first comparison. A failing QCOMPARE leaves the function at once and would
    // otherwise hand the value to the next rows.
    qputenv("ORVANE_API_URL", environment.toUtf8());
    const AdminOptions options = AdminOptions::parse(QStringList{"orvane-admin"} + arguments);
    qunsetenv("ORVANE_API_URL");
    QFETCH(bool, refused);
    QCOMPARE(!options.error.isEmpty(), refused);
    if (refused)
        return;
    QTEST(options.apiUrl, "apiUrl");
    QTEST(options.dataDir, "dataDir");
}

void TestAdminOptions::language_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("language"); // the window's; "" when the command line is refused
    QTest::newRow("platform French") << QStringList{} << ""
                                     << "fr_BE"
                                     << "fr";
    QTest::newRow("platform not translated") << QStringList{} << ""
                                             << "de_DE"
                                             << "en";
    QTest::newRow("platform C") << QStringList{} << ""
                                << "C"
                                << "en";
    // The rows from here on fix the order: the command line beats the setting, and the setting
    // beats the platform.
    QTest::newRow("setting over platform") << QStringList{} << "nl"
                                           << "fr_FR"
                                           << "nl";
    QTest::newRow("--lang over setting") << QStringList{"--lang", "fr"} << "nl"
                                         << "nl_BE"
                                         << "fr";
    QTest::newRow("--lang=nl") << QStringList{"--lang=nl"} << ""
                               << "fr_FR"
                               << "nl";
    QTest::newRow("--lang en over French") << QStringList{"--lang", "en"} << "fr"
                                           << "fr_FR"
                                           << "en";
    // Case and region do not matter: "NL_be" is taken as "nl".
    QTest::newRow("--lang with a region") << QStringList{"--lang", "NL_be"} << ""
                                          << "en_US"
                                          << "nl";
    QTest::newRow("--lang unknown") << QStringList{"--lang", "de"} << ""
                                    << "fr_FR"
                                    << "";
    // The whole word must match, not its first two letters, so "french" is refused rather than
    // read as "fr".
    QTest::newRow("--lang longer word") << QStringList{"--lang", "french"} << ""
                                        << "fr_FR"
                                        << "";
    QTest::newRow("--lang without value") << QStringList{"--lang"} << ""
                                          << "fr_FR"
                                          << "";
    // An unknown setting is passed over and the platform decides, while an unknown --lang refuses
    // the command line.
    QTest::newRow("unknown setting") << QStringList{} << "xx"
                                     << "nl_NL"
                                     << "nl";
}

void TestAdminOptions::language() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, setting);
    QFETCH(QString, platform);
    QFETCH(QString, language);
    const AdminOptions options = AdminOptions::parse(QStringList{"orvane-admin"} + arguments);
    // An empty expected language stands for a refusal, so exactly one of the error and the
    // expected language is empty in a passing row.
    QCOMPARE(options.error.isEmpty(), !language.isEmpty());
    if (language.isEmpty())
        return;
    QCOMPARE(Language::choose(options.language, setting, platform), language);
}

QTEST_GUILESS_MAIN(TestAdminOptions)
#include "tst_admin_options.moc"
