#include "AdminOptions.h"

#include <QtTest>

class TestAdminOptions : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
};

void TestAdminOptions::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("refused");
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

QTEST_GUILESS_MAIN(TestAdminOptions)
#include "tst_admin_options.moc"
