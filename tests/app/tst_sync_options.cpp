/*
 * Checks the sync program's command line and the two secret files it can be given: the password
 * file and the proxy's credentials file. The command line rows go through SyncOptions::parse,
 * which must either yield a command and whether it needs a sign-in, or an error holding a given
 * text. The file tests write their content to a temporary directory, let the reader take its first
 * line and compare both the value and the error. The credentials end up in state shared through
 * CloudProxy's static functions, so that test clears it before reading.
 */
#include "SyncOptions.h"
#include "cloud/CloudProxy.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSyncOptions : public QObject {
    Q_OBJECT

    // A file of that content in the directory; "" when it could not be written.
    static QString writeFile(const QTemporaryDir &dir, const QByteArray &content) {
        // Every caller brings its own directory, so the fixed name does not clash between rows.
        // The file is closed when this function returns, which flushes the content before the test
        // reads it back by path.
        QFile file(dir.filePath(QStringLiteral("secret")));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error"); // a part of the message, "" when accepted
        QTest::addColumn<bool>("signIn");
        // No test creates this "pw" file, and the import row is still expected to pass: parsing
        // records the path, and reading it is left to readPassword.
        const QStringList pw{"--user", "ann", "--password-file", "pw"};
        QTest::newRow("import") << (pw + QStringList{"import"}) << "import"
                                << "" << true;
        QTest::newRow("export from stdin")
            << QStringList{"--user", "ann", "--password-stdin", "export"} << "export"
            << "" << true;
        // status and journal are accepted without a user or a password, whereas import and export
        // need both.
        QTest::newRow("status needs no sign-in") << QStringList{"status"} << "status"
                                                 << "" << false;
        QTest::newRow("journal") << QStringList{"journal"} << "journal"
                                 << "" << false;
        // Complete credentials do not make up for a missing command.
        QTest::newRow("no command") << pw << ""
                                    << "a COMMAND is needed" << false;
        QTest::newRow("two commands") << QStringList{"status", "journal"} << ""
                                      << "one COMMAND only" << false;
        QTest::newRow("unknown command") << QStringList{"sync"} << ""
                                         << "unknown command 'sync'" << false;
        QTest::newRow("import without user") << QStringList{"--password-file", "pw", "import"} << ""
                                             << "import needs --user" << false;
        QTest::newRow("export without password")
            << QStringList{"--user", "ann", "export"} << ""
            << "export needs --password-file or --password-stdin" << false;
        // Two password sources are refused even though either one alone would do; neither silently
        // wins.
        QTest::newRow("both password sources")
            << QStringList{"--user", "ann", "--password-file", "pw", "--password-stdin", "import"} << ""
            << "exclude each other" << false;
        QTest::newRow("api address not http") << QStringList{"--api-url", "ftp://cloud/", "status"} << ""
                                              << "--api-url needs an http:// or https:// address" << false;
        QTest::newRow("unknown option") << QStringList{"--nope", "status"} << ""
                                        << "Unknown option 'nope'" << false;
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const SyncOptions options = SyncOptions::parse(QStringList{"orvane-sync"} + arguments);
        if (error.isEmpty()) {
            // QVERIFY2 prints the parser's own message when a row that should pass is refused,
            // which QVERIFY would not show.
            QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
            QTEST(options.command, "command");
            QTEST(options.needsSignIn(), "signIn");
        } else {
            // A part of the message is enough, so the wording around it may change. An empty error
            // fails too, as it cannot contain the expected text.
            QVERIFY2(options.error.contains(error), qPrintable(options.error));
        }
    }

    void passwordIsTheFirstLineOfItsFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refused");
        QTest::newRow("line feed") << QByteArray("s3cret\nrest\n") << "s3cret" << false;
        // The carriage return of a Windows line end must not become part of the password:
        // "s3cret\r\n" gives "s3cret".
        QTest::newRow("carriage return") << QByteArray("s3cret\r\n") << "s3cret" << false;
        QTest::newRow("no end of line") << QByteArray("s3cret") << "s3cret" << false;
        // The file is not empty, but its first line is, and an empty password counts as an error.
        QTest::newRow("empty") << QByteArray("\n") << "" << true;
    }

    void passwordIsTheFirstLineOfItsFile() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = writeFile(dir, content);
        QVERIFY(!path.isEmpty());
        SyncOptions options;
        options.passwordFile = path;
        QString error;
        // This comparison has to come first: the call inside it is what fills the error checked on
        // the next line.
        QTEST(readPassword(options, &error), "password");
        QTEST(!error.isEmpty(), "refused");
    }

    void unreadablePasswordFileIsAnError() {
        SyncOptions options;
        options.passwordFile = QStringLiteral("/nonexistent/pw");
        QString error;
        QCOMPARE(readPassword(options, &error), QString());
        // Just the start is compared, since the rest of the message may vary with the path and the
        // system.
        QVERIFY(error.startsWith(QStringLiteral("orvane-sync: cannot read the password file")));
    }

    // The proxy's user and password: the first line, split at its first colon.
    void proxyCredentialsFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QByteArray("ann:s3cret\nrest\n") << "ann"
                               << "s3cret";
        // The split takes the first colon alone: "ann:s3:cret" gives user "ann" and password
        // "s3:cret", so a password may hold colons but a user name may not.
        QTest::newRow("colon in the password") << QByteArray("ann:s3:cret\r\n") << "ann"
                                               << "s3:cret";
        QTest::newRow("no colon") << QByteArray("ann\n") << ""
                                  << "";
        // A colon with nothing before it is refused like a line without one; the expected password
        // is empty as well, so no half-read pair may be stored.
        QTest::newRow("no user") << QByteArray(":s3cret\n") << ""
                                 << "";
    }
    void proxyCredentialsFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, user);
        QTemporaryDir dir;
        const QString path = writeFile(dir, content);
        QVERIFY(!path.isEmpty());
        // The credentials outlive a row. Without this reset, a refused row would find the user of
        // the row before it instead of the empty one it expects.
        CloudProxy::setCredentials({});
        QString error;
        // An empty user in the row stands for a refusal: the reader then returns false, sets the
        // error and leaves the credentials empty.
        QCOMPARE(CloudProxy::readCredentialsFile(path, &error), !user.isEmpty());
        QCOMPARE(error.isEmpty(), !user.isEmpty());
        QCOMPARE(CloudProxy::credentials().user, user);
        QTEST(CloudProxy::credentials().password, "password");
        const SyncOptions options =
            SyncOptions::parse({"orvane-sync", "--proxy-credentials-file", path, "status"});
        QCOMPARE(options.proxyCredentialsFile, path);
    }
};

QTEST_GUILESS_MAIN(TestSyncOptions)
#include "tst_sync_options.moc"
