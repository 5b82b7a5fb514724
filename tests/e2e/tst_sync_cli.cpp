/*
 * Runs the sync binary as a child process against a cloud server process and checks its exit
 * codes, its output, the local store and the cloud's records. A typical test starts a server, arms
 * faults, runs an import or export in a temporary data directory, and then looks at the result
 * through the status and journal commands or by opening the store in this process. The store is
 * shared with the children through that directory, so LocalStoreOf lives in a scope that ends
 * before the next child starts. The exit codes expected here are 0 for success, 1 for a failed
 * run, 2 for a bad command line, 3 for a failed sign-in and 4 for a directory in use by another
 * import or export.
 */
#include "CloudServerProcess.h"
#include "SyncProcess.h"
#include "base/TaskWait.h"
#include "local/SettingsService.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminServer.h"
#include "model/AdminUser.h"
#include "store/LocalStoreService.h"
#include "store/StoreKey.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// orvane-sync driven as an operator's script drives it: the real binary against orvane-cloud
// with its fault switches, the local store in a temporary data directory.
namespace {
// Table names as the cloud uses them. The list is parallel to kCollections: the same index must
// mean the same data in both, because the tests pair kTables[i] with kCollections[i]. A new table
// has to be inserted at the same position in both lists.
const QStringList kTables{
    QStringLiteral("adminreseller"), QStringLiteral("admincompany"),       QStringLiteral("adminserver"),
    QStringLiteral("adminuser"),     QStringLiteral("adminuser_database"), QStringLiteral("admindatabase"),
    QStringLiteral("admindevice"),   QStringLiteral("admindatabasetoken"), QStringLiteral("adminstatistics")};
// Local names of the tables above, in the same order. They are written out because the cloud name
// is not simply the lower-case form: index 4 pairs AdminUserDatabase with adminuser_database.
const QStringList kCollections{
    QStringLiteral("AdminReseller"), QStringLiteral("AdminCompany"),       QStringLiteral("AdminServer"),
    QStringLiteral("AdminUser"),     QStringLiteral("AdminUserDatabase"),  QStringLiteral("AdminDatabase"),
    QStringLiteral("AdminDevice"),   QStringLiteral("AdminDatabaseToken"), QStringLiteral("AdminStatistics")};

// "AdminCompany 50 0 0" lines of `status` as collection → (records, flagged).
QMap<QString, QPair<qint64, qint64>> localStatus(const QString &dataDir) {
    // Keyed by collection name. Callers read it with value(), so a collection that the output does
    // not mention counts as 0 records and 0 flagged.
    QMap<QString, QPair<qint64, qint64>> status;
    const SyncOutcome run = runSync({QStringLiteral("--data-dir"), dataDir, QStringLiteral("status")});
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        // Only lines of exactly four words are taken, which passes over any other output.
        // "AdminCompany 50 0 0" becomes AdminCompany → (50, 0); the fourth word is not used.
        if (parts.size() == 4)
            status.insert(parts[0], {parts[1].toLongLong(), parts[2].toLongLong()});
    }
    return status;
}

// The local store of a data directory, opened in this process while no orvane-sync runs.
class LocalStoreOf {
public:
    // The data directory is set through a static function, so it holds for the whole process and
    // not for this object. Keep one instance alive at a time; a second one would redirect the
    // first.
    explicit LocalStoreOf(const QString &dir) { LocalStoreService::setDataDirectory(dir); }
    // Closing is a task, so the destructor waits for it before it clears the directory. When the
    // scope ends the store is closed, and a child process may open the same directory.
    ~LocalStoreOf() {
        waitForTask(LocalStoreService::close());
        LocalStoreService::setDataDirectory({});
    }
    Store &store() { return LocalStoreService::get(); }
};

// Builds the switch for an answer that is malformed or never ends properly, as opposed to fault(),
// which arms an error status or a dropped connection for the nth request. The result is passed to
// setFaults() as it is, for example {"misbehave": {"kind": "drip", "target": "admincompany"}}.
QJsonObject misbehave(const char *kind, const QString &target) {
    return {{QStringLiteral("misbehave"),
             QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)}, {QStringLiteral("target"), target}}}};
}

// Every entry of the journal that still says it runs.
QStringList openRuns(const QString &dataDir) {
    // The journal command prints a header line starting with '#' for a run, ending in its state.
    // "#2 import running" is collected, while "#2 import failed" is not. Tests expect an empty
    // list once their runs have ended.
    const SyncOutcome journal = runSync({QStringLiteral("--data-dir"), dataDir, QStringLiteral("journal")});
    QStringList open;
    for (const QString &line : journal.out.split(u'\n'))
        if (line.startsWith(u'#') &&
            (line.endsWith(QLatin1String(" running")) || line.endsWith(QLatin1String(" starting"))))
            open << line;
    return open;
}

// An import started as a script starts it; with a password file, it is under way as soon as started.
QProcess *startSync(const CloudServerProcess &server, const QString &dataDir, QObject *parent,
                    const QString &passwordFile = {}) {
    // The process belongs to the parent, so it is still cleaned up when a failed check leaves the
    // test early. A caller that is done sooner may delete it itself.
    auto *process = new QProcess(parent);
    const QStringList password = passwordFile.isEmpty()
                                     ? QStringList{QStringLiteral("--password-stdin")}
                                     : QStringList{QStringLiteral("--password-file"), passwordFile};
    process->start(kSync,
                   QStringList{QStringLiteral("--api-url"), server.baseUrl(), QStringLiteral("--data-dir"),
                               dataDir, QStringLiteral("--user"), server.adminLogin()} +
                       password + QStringList{QStringLiteral("import")});
    // With a password file nothing is written to standard input, so the child does not depend on
    // this process to get going. That lets several imports started in a row really overlap.
    if (passwordFile.isEmpty())
        process->write(server.adminPassword().toUtf8() + '\n');
    // QProcess closes the channel only after the pending bytes are written, so the password still
    // arrives and is followed by end of input.
    process->closeWriteChannel();
    return process;
}

// Arms a fault for the nth request to a target. For example, fault("fail", 1, "loginadmin", 403,
// "Licence expired") gives {"fail": {"nth": 1, "target": "loginadmin", "status": 403, "body":
// "Licence expired"}}.
QJsonObject fault(const char *kind, int nth, const QString &target, int status = 0,
                  const QString &body = {}) {
    QJsonObject armed{{QStringLiteral("nth"), nth}, {QStringLiteral("target"), target}};
    // A status of 0 means that no answer is to be described, as for a dropped connection; status
    // and body are then left out together.
    if (status != 0) {
        armed.insert(QStringLiteral("status"), status);
        armed.insert(QStringLiteral("body"), body);
    }
    return {{QLatin1String(kind), armed}};
}
} // namespace

// Qt Test calls the private slots in the order of their declaration and feeds a slot from the
// method of the same name ending in _data. The class has no fields: servers and directories are
// locals of the tests, so a test can be run alone or moved without affecting the others. The
// methods above the slots are helpers and are not run as tests.
class TestSyncCli : public QObject {
    Q_OBJECT

    SyncOutcome signedIn(CloudServerProcess &server, const QString &dataDir, const QString &command,
                         const QString &password = {}) {
        // Waits for the command to finish and returns its outcome. The password goes in through
        // standard input, ended by a line feed. An empty password argument stands for the server's
        // own one, so a row with QString() signs in correctly and this helper cannot be used to
        // try an empty password.
        return runSync({QStringLiteral("--api-url"), server.baseUrl(), QStringLiteral("--data-dir"), dataDir,
                        QStringLiteral("--user"), server.adminLogin(), QStringLiteral("--password-stdin"),
                        command},
                       (password.isEmpty() ? server.adminPassword() : password).toUtf8() + '\n');
    }

    // Every table holds exactly the cloud's records, each once.
    void verifyLikeTheCloud(CloudServerProcess &server, const QString &dataDir) {
        // The status command runs in a child process, so it has to come before the store is opened
        // here. A failed QCOMPARE returns from this helper only; the caller goes on to its next
        // statement, with the failure already recorded.
        const auto status = localStatus(dataDir);
        for (qsizetype i = 0; i < kTables.size(); ++i)
            QCOMPARE(status.value(kCollections[i]).first, qint64(server.records(kTables[i]).size()));
        // Equal counts could still hide one missing record behind one duplicate. The databases are
        // therefore also looked up by externalIntId, and each id found must belong to exactly one
        // local record.
        LocalStoreOf local(dataDir);
        for (const AdminDatabase &database : local.store().collection<AdminDatabase>().query().find())
            QCOMPARE(local.store()
                         .collection<AdminDatabase>()
                         .query()
                         .equal("externalIntId", database.externalIntId)
                         .count(),
                     qint64(1));
    }

private slots:
    // Rows of arguments with the exit code and a piece of the text they must produce. Apart from
    // the help, they are refused with code 2.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Exit codes");
        QTest::newRow("no command") << QStringList{} << 2 << QStringLiteral("a COMMAND is needed");
        QTest::newRow("unknown command")
            << QStringList{QStringLiteral("sync")} << 2 << QStringLiteral("unknown command 'sync'");
        // There is no option that takes the password itself as an argument, so the parser has to
        // reject it by name instead of ignoring it and going on with the import.
        QTest::newRow("password on the command line")
            << QStringList{QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password"),
                           QStringLiteral("x"), QStringLiteral("import")}
            << 2 << QStringLiteral("Unknown option 'password'");
        QTest::newRow("import without password")
            << QStringList{QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("import")} << 2
            << QStringLiteral("import needs --password-file or --password-stdin");
        QTest::newRow("both password sources") << QStringList{QStringLiteral("--user"),
                                                              QStringLiteral("a"),
                                                              QStringLiteral("--password-stdin"),
                                                              QStringLiteral("--password-file"),
                                                              QStringLiteral("f"),
                                                              QStringLiteral("export")}
                                               << 2 << QStringLiteral("exclude each other");
        // The address is checked even for status, which the other tests run without any --api-url.
        QTest::newRow("bad url") << QStringList{QStringLiteral("--api-url"), QStringLiteral("ftp://x/"),
                                                QStringLiteral("status")}
                                 << 2 << QStringLiteral("http:// or https://");
        // The same unreachable address makes noServer() end with code 3. Code 2 here shows that
        // the password file is read, and its absence reported, before a sign-in is tried.
        QTest::newRow("missing password file")
            << QStringList{QStringLiteral("--user"),          QStringLiteral("a"),
                           QStringLiteral("--password-file"), QStringLiteral("/nonexistent/pw"),
                           QStringLiteral("--api-url"),       QStringLiteral("http://127.0.0.1:9/"),
                           QStringLiteral("import")}
            << 2 << QStringLiteral("cannot read the password file");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // The data directory is put before the row's arguments, so no row works on the default
        // directory of the account that runs the tests.
        const SyncOutcome run = runSync(QStringList{QStringLiteral("--data-dir"), dir.path()} + arguments);
        QCOMPARE(run.code, code);
        // Both streams are searched together, so a row does not fix which of them carries its
        // text.
        QVERIFY2(QString(run.out + run.err).contains(text), qPrintable(run.out + run.err));
    }

    // Refusals of the cloud at sign-in come back as the product's texts with exit code 3.
    void signInFailures_data() {
        // The column names and types must match the QFETCH lines of signInFailures(). An empty
        // password column means the correct password, and an empty fault object means a server
        // that behaves normally.
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << QJsonObject() << QStringLiteral("wrong") << QStringLiteral("Invalid user name or password");
        // Refusing as stopped and answering 403 are separate cases: here the text is the product's
        // own, while in the next row the body sent by the cloud is shown as it came.
        QTest::newRow("stopped") << QJsonObject{{QStringLiteral("stopped"), true}} << QString()
                                 << QStringLiteral("Server not available");
        QTest::newRow("403 without stopped")
            << fault("fail", 1, QStringLiteral("loginadmin"), 403, QStringLiteral("Licence expired"))
            << QString() << QStringLiteral("Licence expired");
        QTest::newRow("500 body") << fault("fail", 1, QStringLiteral("loginadmin"), 500,
                                           QStringLiteral("Maintenance"))
                                  << QString() << QStringLiteral("Maintenance");
        // What the cloud says reaches the terminal escaped, never as a control sequence.
        QTest::newRow("escape sequence")
            << fault("fail", 1, QStringLiteral("loginadmin"), 500, QStringLiteral("\x1b[2J\x07Maintenance"))
            << QString() << QStringLiteral("\\x1B[2J\\x07Maintenance");
        // A sign-in answer that is no usable token: the token would go into every later header.
        const QString none = QStringLiteral("The server answered the sign-in without a session token.");
        // Used for tokens that are present but cannot be accepted because of their bytes or their
        // length; an empty token has the separate text above.
        const QString invalid =
            QStringLiteral("The server answered the sign-in with an invalid session token.");
        QTest::newRow("empty token") << misbehave("tokenEmpty", QStringLiteral("loginadmin")) << QString()
                                     << none;
        QTest::newRow("binary token")
            << misbehave("tokenBinary", QStringLiteral("loginadmin")) << QString() << invalid;
        QTest::newRow("token with CR LF")
            << misbehave("tokenCrlf", QStringLiteral("loginadmin")) << QString() << invalid;
        QTest::newRow("token too long")
            << misbehave("tokenLong", QStringLiteral("loginadmin")) << QString() << invalid;
    }
    void signInFailures() {
        QFETCH(QJsonObject, faults);
        QFETCH(QString, password);
        QFETCH(QString, message);
        CloudServerProcess server(
            CloudServerProcess::Options{2, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        // The wrong password row has nothing to arm and leaves the server as it started.
        if (!faults.isEmpty())
            QVERIFY(server.setFaults(faults));
        QTemporaryDir dir;
        const SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("import"), password);
        QCOMPARE(run.code, 3);
        // The prefix is part of the check: the cloud's text has to be reported as a failed
        // sign-in, not as a failed import.
        QVERIFY2(run.err.contains(QStringLiteral("orvane-sync: sign-in failed: ") + message),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(server.adminPassword()));
        // Looks for the raw escape character in both streams. The row with the escape sequence
        // expects the four visible characters \x1B in its place, so its text can match while this
        // still holds.
        QVERIFY(!run.err.contains(QChar(0x1b)) && !run.out.contains(QChar(0x1b)));
    }

    // A cloud that misbehaves in the middle of a change import: the run ends with the exit code
    // and text of the row, the store keeps what it had (or takes what can be kept), and a run
    // against the cloud behaving again ends like the cloud.
    void brokenPeer_data() {
        // The rows come in two kinds. With code 1 the whole answer is given up and the store must
        // stay as it was; with code 0 the bad part is replaced or skipped, the import succeeds and
        // a notice on standard error tells of it. The setting and value columns lower a limit so
        // that the first kind ends quickly.
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text"); // on standard error
        const QString companies = QStringLiteral("admincompany");
        // 4 << 20 is 4 * 1048576 = 4194304, the number that the expected text names. Change both
        // together.
        QTest::newRow("endless body")
            << misbehave("endless", companies) << QStringLiteral("api_max_answer_bytes") << (4 << 20) << 1
            << QStringLiteral("import failed: The answer of the server is larger than the "
                              "limit of 4194304 bytes");
        QTest::newRow("dripping body") << misbehave("drip", companies) << QStringLiteral("api_deadline_ms")
                                       << 2000 << 1 << QStringLiteral("no complete answer within 2000 ms");
        QTest::newRow("unpaired surrogate")
            << misbehave("surrogate", companies) << QString() << 0 << 0
            << QStringLiteral(": a text that is not valid Unicode was read with U+FFFD");
        QTest::newRow("bytes that are not UTF-8")
            << misbehave("utf8", companies) << QString() << 0 << 0
            << QStringLiteral(": a text that is not valid Unicode was read with U+FFFD");
        QTest::newRow("sqlId 0 and negative")
            << misbehave("badIds", companies) << QString() << 0 << 0
            << QStringLiteral("admincompany: a record with sqlId -7 is skipped");
    }
    void brokenPeer() {
        QFETCH(QJsonObject, faults);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(int, code);
        QFETCH(QString, text);
        CloudServerProcess server(
            CloudServerProcess::Options{5, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QTemporaryDir dir;
        // A complete import comes first, so that the broken one is a change import with something
        // in the store to lose.
        SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QVERIFY(!run.err.contains(QStringLiteral("statusCode = 200")));
        // The records; the log, the settings and the journal may change with any run.
        const auto records = [&dir] {
            // Takes a fresh status with each call by running a child process, so it must not be
            // called while a LocalStoreOf is alive.
            auto status = localStatus(dir.path());
            for (const char *bookkeeping : {"AdminLog", "Setting", "Synchronization"})
                status.remove(QLatin1String(bookkeeping));
            return status;
        };
        const auto before = records();

        // Every company changes in the cloud, so the next import asks for them.
        QVERIFY(server.renameCompanies(QStringLiteral("Edited ")));
        // The limit is saved in the store of the data directory, where the next child process
        // finds it. It is not taken back later, so the recovery run below has to succeed under the
        // same limit.
        if (!setting.isEmpty()) {
            LocalStoreOf local(dir.path());
            SettingsService::saveSettingSync(setting, value);
        }
        // Armed after the first import and the renaming, so that the fault meets the import under
        // test.
        QVERIFY(server.setFaults(faults));
        run = signedIn(server, dir.path(), QStringLiteral("import"));
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(text), qPrintable(run.err));
        {
            LocalStoreOf local(dir.path());
            Collection<AdminCompany> stored = local.store().collection<AdminCompany>();
            // Ids of 0 and below must not reach the store, whichever row is running. The row with
            // bad ids expects a notice about -7, and this shows that the record was really left
            // out.
            QCOMPARE(stored.query().less("externalIntId", qint64(1)).count(), qint64(0));
            const QList<AdminCompany> all = stored.query().find();
            const qsizetype replaced =
                std::count_if(all.cbegin(), all.cend(), [](const AdminCompany &company) {
                    return company.name.contains(QChar::ReplacementCharacter);
                });
            // Ties the store to the notice: if standard error mentions U+FFFD, exactly one company
            // must carry the replacement character in its name, and otherwise none may.
            QCOMPARE(replaced, qsizetype(run.err.contains(QStringLiteral("U+FFFD")) ? 1 : 0));
            // All companies were renamed in the cloud, so a single local name containing "Edited "
            // would mean that part of the refused answer had been stored.
            if (code != 0) // nothing of the broken answer was stored
                QCOMPARE(stored.query().contains("name", QStringLiteral("Edited ")).count(), qint64(0));
        }
        // Only rows that failed get a second run. The faults are taken off first, and that import
        // must then bring in the renamed companies as well as equal counts.
        if (code != 0) {
            QCOMPARE(records(), before);
            QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
            run = signedIn(server, dir.path(), QStringLiteral("import"));
            QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
            verifyLikeTheCloud(server, dir.path());
        }
        QVERIFY(openRuns(dir.path()).isEmpty());
    }

    // Many imports started at once on one empty data directory, round after round: the owner of
    // the directory always succeeds (the others neither open nor touch its store), the others are
    // refused with exit code 4 and their own text, and every record is there once.
    void simultaneousImports_data() {
        // Two processes give the plain race; six add the case of several losers meeting the same
        // owner.
        QTest::addColumn<int>("processes");
        QTest::newRow("two") << 2;
        QTest::newRow("six") << 6;
    }
    void simultaneousImports() {
        QFETCH(int, processes);
        CloudServerProcess server(
            CloudServerProcess::Options{2000, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        // The cloud is counted once before the rounds, and the local result of each round is
        // compared with these numbers.
        QMap<QString, qint64> inTheCloud;
        for (qsizetype i = 0; i < kTables.size(); ++i)
            inTheCloud.insert(kCollections[i], server.records(kTables[i]).size());
        // The password file lies outside the data directories, because those are created anew in
        // each round while this file serves all of them.
        QTemporaryDir secrets;
        QFile password(secrets.filePath(QStringLiteral("password")));
        QVERIFY(password.open(QIODevice::WriteOnly));
        password.write(server.adminPassword().toUtf8() + '\n');
        // Closed before the first process starts, so that the children find the whole line in the
        // file and not part of it in this process's buffer.
        password.close();
        for (int round = 0; round < 20; ++round) {
            // A new directory for each round makes the processes race for creating the store too.
            // It is removed at the end of the round, after all of them have been waited for.
            QTemporaryDir dir;
            QList<QProcess *> runs;
            for (int i = 0; i < processes; ++i)
                runs << startSync(server, dir.path(), this, password.fileName());
            int succeeded = 0;
            // The processes run side by side, and only the waiting goes one by one. QProcess keeps
            // the output of those that end earlier until it is read here.
            for (QProcess *process : std::as_const(runs)) {
                QVERIFY(process->waitForFinished(120000));
                const QString err = QString::fromUtf8(process->readAllStandardError());
                const QString out = QString::fromUtf8(process->readAllStandardOutput());
                // A loser must end with 4. Any other code, such as 1 from two processes disturbing
                // each other in the store, fails the round and prints its number.
                QVERIFY2(process->exitCode() == 0 || process->exitCode() == 4,
                         qPrintable(QStringLiteral("round %1: ").arg(round) + out + err));
                if (process->exitCode() == 4) {
                    QVERIFY2(err.contains(QStringLiteral(
                                 "the import was refused: another process is running an import "
                                 "or export in this data directory")),
                             qPrintable(err));
                    QVERIFY2(!out.contains(QStringLiteral(" import ")),
                             qPrintable(out)); // no run of another as its own
                }
                succeeded += process->exitCode() == 0;
                delete process;
            }
            // At least one and not exactly one: a process that gets going after another has
            // finished finds the directory free and may import as well. The record counts below
            // must hold in that case too.
            QVERIFY(succeeded >= 1);
            const auto local = localStatus(dir.path());
            for (const QString &collection : kCollections)
                QCOMPARE(local.value(collection).first, inTheCloud.value(collection));
            QVERIFY(openRuns(dir.path()).isEmpty());
        }
    }

    // A run killed in its middle: while it lives a second one is refused; once it is gone the
    // journal shows it aborted and the next run proceeds at once.
    void killedRunDoesNotBlockTheNext() {
        CloudServerProcess server(
            CloudServerProcess::Options{40, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        // The delay stretches the import, so that the status, journal and second import commands
        // below run while the first one is still alive.
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 300}}));
        QTemporaryDir dir;
        QProcess *first = startSync(server, dir.path(), this);
        QByteArray out;
        // The output arrives in pieces, so it is collected: a piece may end in the middle of the
        // words looked for. The macro repeats the expression and handles events in between, which
        // lets new output come in.
        QTRY_VERIFY_WITH_TIMEOUT((out += first->readAllStandardOutput()).contains("import adminuser"), 60000);

        // What only reads answers meanwhile, and leaves the running import's entry as it is.
        const SyncOutcome status =
            runSync({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("status")});
        QVERIFY2(status.code == 0 && status.out.contains(QStringLiteral("AdminCompany ")),
                 qPrintable(status.out + status.err));
        const SyncOutcome during =
            runSync({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("journal")});
        QVERIFY2(during.code == 0 && during.out.contains(QStringLiteral(" import running\n")),
                 qPrintable(during.out + during.err));

        // This has to happen before the kill. The refusal must be told apart from an import that
        // ran and broke, hence code 4 and no "import failed" in the text.
        SyncOutcome refused = signedIn(server, dir.path(), QStringLiteral("import"));
        QCOMPARE(refused.code, 4);
        QVERIFY2(refused.err.contains(QStringLiteral("another process is running an import or export")),
                 qPrintable(refused.err));
        QVERIFY2(!refused.err.contains(QStringLiteral("import failed")), qPrintable(refused.err));

        first->kill(); // SIGKILL: no chance to end its journal entry
        // Waits until the process is really gone; before that, the journal could rightly show it
        // as running.
        QVERIFY(first->waitForFinished(10000));
        delete first;
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        // The journal is asked before any new import starts, so the entry must appear as aborted
        // without the help of a next run.
        const SyncOutcome journal =
            runSync({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("journal")});
        QVERIFY2(journal.out.contains(QStringLiteral("import aborted\n")), qPrintable(journal.out));
        QVERIFY2(journal.out.contains(
                     QStringLiteral("The run was interrupted: the program running it has ended.")),
                 qPrintable(journal.out));
        QVERIFY(openRuns(dir.path()).isEmpty());

        const SyncOutcome next = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(next.code == 0, qPrintable(next.out + next.err));
        verifyLikeTheCloud(server, dir.path());
    }

    // A lock file that names no holder (a power cut between creating and writing it, or garbage)
    // blocks nothing: the next run takes it over and says so.
    void unreadableLockFileIsTakenOver_data() {
        // An empty lock file and one with unreadable bytes are both without a holder's name, but
        // they take different ways through the reading of the file.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xfe not a process\n\n\xff");
    }
    void unreadableLockFileIsTakenOver() {
        QFETCH(QByteArray, content);
        CloudServerProcess server(
            CloudServerProcess::Options{5, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QTemporaryDir dir;
        // Creates the store, so that the takeover happens in a directory with data that has to
        // survive.
        const SyncOutcome first = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(first.code == 0, qPrintable(first.out + first.err));
        // Plays the part of a lock left behind: the file is created or overwritten by this
        // process, and no process named in it holds it.
        QFile lock(dir.filePath(QStringLiteral("DbAccess.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.close();

        const SyncOutcome next = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(next.code == 0, qPrintable(next.out + next.err));
        QVERIFY2(
            next.err.contains(QStringLiteral("DbAccess.lock: taken over: it named no process that holds it")),
            qPrintable(next.err));
        QVERIFY(!QFile::exists(lock.fileName())); // let go at the end, as usual
        verifyLikeTheCloud(server, dir.path());
    }

    // Relies on nothing listening on port 9 of the local machine. Being unable to connect ends
    // with the same code 3 as a refusal by the cloud, but with a text of its own.
    void noServer() {
        QTemporaryDir dir;
        const SyncOutcome run =
            runSync({QStringLiteral("--api-url"), QStringLiteral("http://127.0.0.1:9/"),
                     QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--user"),
                     QStringLiteral("admin"), QStringLiteral("--password-stdin"), QStringLiteral("import")},
                    "pw\n");
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains(QStringLiteral("sign-in failed: No internet connection")),
                 qPrintable(run.err));
    }

    // A login with a single quote is found exactly: the import runs. Once the cloud's user
    // record of that login is renamed, the sign-in names the user it did not find.
    void quotedLoginFoundExactly() {
        const QString login = QStringLiteral("o'brien");
        // The server is set up with this login as its administrator, and signedIn() passes it on
        // through adminLogin().
        CloudServerProcess server(CloudServerProcess::Options{3, login, false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QTemporaryDir dir;
        SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QVERIFY(!QString(run.out + run.err).contains(server.adminPassword()));

        // Exactly one record may match. It is written back whole with only the login changed, so
        // the same user stays in the cloud under another name.
        const QList<QJsonObject> users =
            server.records(QStringLiteral("adminuser"), QStringLiteral("login"), login);
        QCOMPARE(users.size(), 1);
        QJsonObject user = users.first();
        user.insert(QStringLiteral("login"), QStringLiteral("obrien"));
        QVERIFY(server.write(QStringLiteral("adminuser"), QJsonArray{user}));
        // The run still signs in as o'brien. A search that dropped the quote would now find obrien
        // and succeed, so code 3 shows that the comparison is exact.
        run = signedIn(server, dir.path(), QStringLiteral("import"));
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains(QStringLiteral("sign-in failed: user 'o'brien' not found")),
                 qPrintable(run.err));
    }

    // An initial import that breaks on a table of the background part ends failed with that
    // table's text; the next import resumes after the greatest local SQL id of the broken table
    // (half of it is made present locally, as a page that landed) and ends like the cloud.
    void interruptedInitialImportResumes_data() {
        // The table column names the table whose line in the journal must show the failure, and
        // the text column a part of the reported reason.
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("answer 500") << fault("fail", 1, QStringLiteral("admindatabase"), 500,
                                             QStringLiteral("Exception: disk full at orvane_api.Db"))
                                    << QStringLiteral("admindatabase") << QStringLiteral("disk full");
        QTest::newRow("stopped") << fault("fail", 1, QStringLiteral("admindevice"), 403,
                                          QStringLiteral("stopped"))
                                 << QStringLiteral("admindevice")
                                 << QStringLiteral("Server is not responding");
        // Without a status there is no answer to quote, so no text is expected. The test then asks
        // only that the line with the reason is not empty.
        QTest::newRow("connection dropped") << fault("drop", 1, QStringLiteral("admindatabase"))
                                            << QStringLiteral("admindatabase") << QString();
    }
    void interruptedInitialImportResumes() {
        QFETCH(QJsonObject, faults);
        QFETCH(QString, table);
        QFETCH(QString, text);
        CloudServerProcess server(
            CloudServerProcess::Options{40, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY(server.setFaults(faults));
        QTemporaryDir dir;
        SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("import"));
        QCOMPARE(run.code, 1);
        // A single command leaves two runs in the journal here: the first part has succeeded as #1
        // before the background part fails as #2. The exit code follows the failure.
        QVERIFY2(run.out.contains(QStringLiteral("#1 import succeeded")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("#2 import failed")), qPrintable(run.out));
        // Takes what follows the marker, up to the end of that line. From "#2 import failed: disk
        // full" and further lines it keeps "disk full". Without the marker the result is empty,
        // and the next check fails.
        const QString failedLine =
            run.err.section(QStringLiteral("#2 import failed: "), 1).section(u'\n', 0, 0);
        QVERIFY2(!failedLine.isEmpty() && failedLine.contains(text), qPrintable(run.out + run.err));
        const SyncOutcome journal =
            runSync({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("journal")});
        QVERIFY(journal.out.contains(failedLine));
        // In the pattern " +" means one or more spaces, not a plus sign. The line matches, for
        // example, as "admindatabase 0/40 X": nothing of the table had arrived when it broke.
        QVERIFY2(journal.out.contains(QRegularExpression(table + QStringLiteral(" +0/\\d+ X\n\nerror\n"))),
                 qPrintable(journal.out));

        // Only this table is prepared, so the row that breaks on admindevice tests the resuming
        // without a partly filled table. The scope closes the store before the next import.
        if (table == QLatin1String("admindatabase")) {
            const QJsonArray databases = server.records(table);
            LocalStoreOf local(dir.path());
            // The division rounds down: of 41 records, 41 / 2 = 20 are stored, those with index 0
            // to 19. The import has to bring the rest without storing these a second time.
            for (qsizetype i = 0; i < databases.size() / 2; ++i) {
                QString error;
                // The cloud's JSON goes through the model's own reader as a list of one, so the
                // record has the same form as one read from an answer.
                auto record = AdminDatabase::listFromJson(
                    QJsonDocument(QJsonArray{databases[i]}).toJson(QJsonDocument::Compact), &error);
                QVERIFY2(record, qPrintable(error));
                local.store().collection<AdminDatabase>().put(record->first());
            }
        }
        // No reset is sent before this run, unlike in brokenPeer(); it must succeed with the
        // server as it now stands.
        run = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        verifyLikeTheCloud(server, dir.path());
    }

    // The cloud process itself goes away in the middle of the background part.
    void serverKilledMidImport() {
        CloudServerProcess server(
            CloudServerProcess::Options{40, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        // Slows the import down, so that the server can be stopped before the work is done.
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 400}}));
        QTemporaryDir dir;
        QProcess sync;
        sync.start(kSync, {QStringLiteral("--api-url"), server.baseUrl(), QStringLiteral("--data-dir"),
                           dir.path(), QStringLiteral("--user"), server.adminLogin(),
                           QStringLiteral("--password-stdin"), QStringLiteral("import")});
        sync.write(server.adminPassword().toUtf8() + '\n');
        sync.closeWriteChannel();
        QByteArray out;
        // Seeing the user table in the output proves that the sign-in is over. The loss of the
        // server therefore has to end as a failed import with code 1 and not as a failed sign-in
        // with code 3.
        QTRY_VERIFY_WITH_TIMEOUT((out += sync.readAllStandardOutput()).contains("import adminuser"), 60000);
        server.stop();
        QVERIFY(sync.waitForFinished(60000));
        // Adds what was printed after the last look in the loop above; the message about the
        // failure comes only after the server is gone.
        out += sync.readAllStandardOutput();
        QCOMPARE(sync.exitCode(), 1);
        QVERIFY2(out.contains("import failed"), out.constData());

        QVERIFY2(server.start(), qPrintable(server.lastError())); // same cloud database, new port
        // signedIn() asks the server for its address again, so the new port is used.
        const SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("import"));
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        verifyLikeTheCloud(server, dir.path());
    }

    // Records the cloud does not apply stay flagged and go out again with the next export; a
    // table whose post fails ends the run and the tables after it keep their flags.
    void exportKeepsWhatTheCloudDidNotTake() {
        CloudServerProcess server(
            CloudServerProcess::Options{10, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QTemporaryDir dir;
        QCOMPARE(signedIn(server, dir.path(), QStringLiteral("import")).code, 0);
        // What orvane-sync imported is sealed under the key file beside the store, which this
        // process reads too; the files hold no password in clear.
        const QString storeFile = Store::filePath(dir.path());
        QVERIFY(QFile::exists(StoreKey::keyFilePath(storeFile)));
        // The masked permissions must be empty: neither the group nor others may read or write the
        // key file.
        QCOMPARE(QFile::permissions(StoreKey::keyFilePath(storeFile)) &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        const QString sentPassword = QStringLiteral("Sealed-Here-Sent-Clear");
        qint64 serverSqlId = 0;
        {
            LocalStoreOf local(dir.path());
            const AdminUser user = local.store()
                                       .collection<AdminUser>()
                                       .query()
                                       .greaterOrEqual("externalIntId", qint64(2))
                                       .findFirst()
                                       .value();
            const QString password = server.record(QStringLiteral("adminuser"), user.externalIntId)
                                         .value(QStringLiteral("password"))
                                         .toString();
            // An empty password would make the next comparison prove nothing, so the cloud's value
            // has to be a real one.
            QVERIFY(!password.isEmpty());
            QCOMPARE(user.password, password);
            QFile file(storeFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The model returned the password in clear a moment ago, yet its bytes must not occur
            // in the raw store file.
            QVERIFY(!file.readAll().contains(password.toUtf8()));

            AdminServer edited = local.store().collection<AdminServer>().query().findFirst().value();
            edited.password = sentPassword;
            // The flag marks a record as due for export. Changing a field does not set it in this
            // code, so both are written together.
            edited.isToSynchronize = true;
            local.store().collection<AdminServer>().put(edited);
            serverSqlId = edited.externalIntId;

            QList<AdminCompany> companies = local.store().collection<AdminCompany>().query().limit(3).find();
            for (AdminCompany &company : companies) {
                company.name = QStringLiteral("Exported ") + QString::number(company.externalIntId);
                company.isToSynchronize = true;
            }
            AdminCompany unknown = companies.first();
            // The copy is made after the loop, so it already has the flag and a name starting with
            // "Exported ". With kNewKey it is stored as a new record instead of replacing the
            // company it was copied from.
            unknown.id = kNewKey;
            unknown.externalIntId = 987654; // the cloud has no such record: not applied
            companies << unknown;
            local.store().collection<AdminCompany>().putMany(companies);
        }
        SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("export"));
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        // Four companies go out, three edited ones and the unknown one. The pattern's " +" stands
        // for spaces, and 4/4 counts what was sent: the unapplied record is included and the run
        // still ends with code 0.
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("admincompany +4/4 V"))),
                 qPrintable(run.out));
        // The three applied companies have lost their flag, and the unknown one keeps it.
        QCOMPARE(localStatus(dir.path()).value(QStringLiteral("AdminCompany")).second, 1);
        // Each comparison adds 0 or 1. The unknown company has a name with the same beginning, so
        // a cloud that had taken it would make the sum 4.
        int exported = 0;
        for (const QJsonValue &value : server.records(QStringLiteral("admincompany")))
            exported += value.toObject()
                            .value(QStringLiteral("name"))
                            .toString()
                            .startsWith(QStringLiteral("Exported "));
        QCOMPARE(exported, 3);
        // orvane-sync opened the password sealed here and sent it clear.
        QCOMPARE(server.record(QStringLiteral("adminserver"), serverSqlId)
                     .value(QStringLiteral("password"))
                     .toString(),
                 sentPassword);

        {
            // The records are flagged without being edited, which is enough to make them due. One
            // belongs to the table that will fail and the other to a table exported after it.
            LocalStoreOf local(dir.path());
            AdminDatabase database = local.store().collection<AdminDatabase>().query().findFirst().value();
            database.isToSynchronize = true;
            local.store().collection<AdminDatabase>().put(database);
            AdminUser user = local.store().collection<AdminUser>().query().findFirst().value();
            user.isToSynchronize = true;
            local.store().collection<AdminUser>().put(user);
        }
        QVERIFY(server.setFaults(fault("fail", 1, QStringLiteral("admindatabase"), 500,
                                       QStringLiteral("Exception: locked at orvane_api.Db"))));
        run = signedIn(server, dir.path(), QStringLiteral("export"));
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("export failed: ")) &&
                     run.err.contains(QStringLiteral("locked")),
                 qPrintable(run.err));
        // The unapplied company went out again before the failing table.
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("admincompany +1/1 V"))),
                 qPrintable(run.out));
        // Three different reasons leave one flag each: the company was sent but not applied, the
        // post of the databases failed, and the users were not reached.
        const auto status = localStatus(dir.path());
        QCOMPARE(status.value(QStringLiteral("AdminCompany")).second, 1);
        QCOMPARE(status.value(QStringLiteral("AdminDatabase")).second, 1);
        QCOMPARE(status.value(QStringLiteral("AdminUser")).second, 1);
    }

    // The cloud no longer knows the session in the middle of an export (it restarted, the token
    // expired): orvane-sync signs in again once with the password it was given and the edit
    // leaves; refused once more, it exits 3 and the edit waits for the next run.
    void aRefusedSessionSignsInAgainOnce_data() {
        // The waiting column is the number of companies still flagged after the run. One refusal
        // is overcome by the new sign-in and leaves 0; a second one ends the run with code 3 and
        // leaves 1.
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("waiting");
        QTest::newRow("once") << 1 << 0 << qint64(0);
        QTest::newRow("again after the new sign-in") << 2 << 3 << qint64(1);
    }
    void aRefusedSessionSignsInAgainOnce() {
        QFETCH(int, refusals);
        QFETCH(int, code);
        QFETCH(qint64, waiting);
        CloudServerProcess server(
            CloudServerProcess::Options{5, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QTemporaryDir dir;
        QCOMPARE(signedIn(server, dir.path(), QStringLiteral("import")).code, 0);
        qint64 sqlId = 0;
        {
            LocalStoreOf local(dir.path());
            AdminCompany company = local.store().collection<AdminCompany>().query().findFirst().value();
            company.contact = QStringLiteral("Signed in twice");
            company.isToSynchronize = true;
            local.store().collection<AdminCompany>().put(company);
            sqlId = company.externalIntId;
        }
        QJsonObject armed = fault("fail", 1, QStringLiteral("admincompany"), 401,
                                  QStringLiteral("Invalid or expired session token"));
        // fault() has no argument for repetition, so the count is added here. toObject() returns a
        // copy, so the changed object has to be put back into armed.
        QJsonObject fail = armed.value(QStringLiteral("fail")).toObject();
        fail.insert(QStringLiteral("times"), refusals);
        armed.insert(QStringLiteral("fail"), fail);
        QVERIFY(server.setFaults(armed));

        const SyncOutcome run = signedIn(server, dir.path(), QStringLiteral("export"));
        QVERIFY2(run.code == code, qPrintable(run.out + run.err));
        // Expected in both rows, because the second refusal too comes only after a new sign-in has
        // been announced.
        QVERIFY2(run.out.contains(QStringLiteral("The cloud no longer knows the session: signing in again.")),
                 qPrintable(run.out));
        QCOMPARE(localStatus(dir.path()).value(QStringLiteral("AdminCompany")).second, waiting);
        // Compares two truths, so one line serves both rows: with waiting 0 the cloud must have
        // the new contact, and with waiting 1 it must not. An edit is thus either sent or still
        // flagged, but not both.
        QCOMPARE(server.record(QStringLiteral("admincompany"), sqlId)
                         .value(QStringLiteral("contact"))
                         .toString() == QStringLiteral("Signed in twice"),
                 waiting == 0);
        // Nothing of the password reached the output.
        QVERIFY(!QString(run.out + run.err).contains(server.adminPassword()));
    }
};

// The guiless main creates a QCoreApplication, which is enough for processes and timers and needs
// no display. The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestSyncCli)
#include "tst_sync_cli.moc"
