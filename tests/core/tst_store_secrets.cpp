#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "SignedInSession.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "store/SqlRow.h"
#include "store/StoreKey.h"
#include "store/SyncState.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>

// The secret fields (passwords, connection strings, tokens) are sealed in the store file and its
// write-ahead log, read back clear through the store, sent clear to the cloud; a store without
// its key, or with a changed value, reads them as missing and gets them again from the cloud.
namespace {
// The bytes of the store file and of its write-ahead log, as a thief of the laptop reads them.
QByteArray filesOf(const QString &directory) {
    QByteArray bytes;
    const QString store = Store::filePath(directory);
    for (const QString &path : QStringList{store, store + QStringLiteral("-wal")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// The secrets among `values` that can be read in `bytes`.
QStringList foundIn(const QByteArray &bytes, const QStringList &values) {
    QStringList found;
    for (const QString &value : values)
        if (bytes.contains(value.toUtf8()))
            found << value;
    return found;
}

template <class R>
QString cloudText(CloudServerProcess &cloud, const char *table, const R &record, const char *key) {
    return cloud.record(QLatin1String(table), record.externalIntId).value(QLatin1String(key)).toString();
}

void exec(const QByteArray &sql) {
    LocalStoreService::get().connection().exec(sql);
}

QByteArray textOf(const QByteArray &sql) {
    SqlRow row(LocalStoreService::get().connection().prepare(sql));
    StatementScope scope(row.statement());
    return row.step() ? row.utf8(0) : QByteArray();
}
} // namespace

// A desktop keyring as the window sees it: it holds keys by entry, and can be locked.
struct FakeKeyring {
    QHash<QString, QByteArray> keys;
    bool locked = false;

    StoreKey::Keyring install() {
        return StoreKey::Keyring{
            [this](const QString &entry) {
                if (locked)
                    return StoreKey::KeyringAnswer{
                        StoreKey::KeyringAnswer::Status::failed, {}, QStringLiteral("locked")};
                if (!keys.contains(entry))
                    return StoreKey::KeyringAnswer{StoreKey::KeyringAnswer::Status::notFound, {}, {}};
                return StoreKey::KeyringAnswer{StoreKey::KeyringAnswer::Status::found, keys.value(entry), {}};
            },
            [this](const QString &entry, const QByteArray &key) {
                if (locked)
                    return QStringLiteral("locked");
                keys.insert(entry, key);
                return QString();
            }};
    }
};

// Closes this thread's store and forgets its key, as a new process starts.
void reopenAs(std::optional<StoreKey::Keyring> keyring) {
    waitForTask(LocalStoreService::close());
    StoreKey::forgetHeldKeys();
    StoreKey::setKeyring(std::move(keyring));
}

class TestStoreSecrets : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { StoreKey::setKeyring(std::nullopt); }

    // One key per data directory whoever opens it: a locked keyring never leads to a new key while
    // the store's values are sealed, orvane-sync (key file only) and the window (keyring) end on
    // the same key, and a lost key takes the secrets but not the open conflict of a company.
    void oneKeyWhoeverOpens() {
        TempStore temp;
        const QString keyFile = StoreKey::keyFilePath(Store::filePath(temp.directory()));
        FakeKeyring keyring;
        reopenAs(keyring.install());
        for (const QString &file : QDir(temp.directory()).entryList(QDir::Files))
            QVERIFY(QFile::remove(QDir(temp.directory()).filePath(file)));
        AdminServer server;
        server.name = QStringLiteral("sql-1");
        server.password = QStringLiteral("Kept-Server-Secret");
        temp.store().collection<AdminServer>().put(server);
        AdminCompany company;
        company.name = QStringLiteral("Acme");
        company.externalIntId = 12;
        temp.store().collection<AdminCompany>().put(company);
        AdminCompany inTheCloud = company;
        inTheCloud.name = QStringLiteral("Acme Cloud");
        SyncState::write(temp.store().connection(), AdminCompany::collection, company.id,
                         {company.toJson().toJson(), inTheCloud.toJson().toJson(), {QStringLiteral("name")}});
        QCOMPARE(keyring.keys.size(), 1);
        QVERIFY(!QFile::exists(keyFile));
        const auto conflicts = [&temp] {
            return SyncState::conflictCount(temp.store().connection(), AdminCompany::collection);
        };

        // Locked: the opening fails and says why; no key is made, nothing is dropped.
        keyring.locked = true;
        reopenAs(keyring.install());
        try {
            temp.store();
            QFAIL("a store opened without its key");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("The desktop keyring does not answer (locked)")),
                     qPrintable(error.message()));
        }
        QVERIFY(!QFile::exists(keyFile));
        keyring.locked = false;
        reopenAs(keyring.install());
        QCOMPARE(temp.store().collection<AdminServer>().get(server.id).value().password, server.password);
        QCOMPARE(conflicts(), qint64(1));

        // orvane-sync cannot reach the keyring: its new key file costs the secrets, not the conflict.
        reopenAs(std::nullopt);
        QCOMPARE(temp.store().collection<AdminServer>().get(server.id).value_or(AdminServer()).password,
                 QString());
        QCOMPARE(conflicts(), qint64(1));
        QVERIFY(SyncState::conflict<AdminCompany>(temp.store().connection(), company.id));
        QVERIFY(QFile::exists(keyFile));
        AdminServer again = server;
        again.id = kNewKey;
        temp.store().collection<AdminServer>().put(again);

        // The window then finds the key file's key, which opens the store: nothing more is lost.
        reopenAs(keyring.install());
        Store &window = temp.store();
        QVERIFY2(!window.takeNotes().join(u'\n').contains(QStringLiteral("was not found")), "no key lost");
        QCOMPARE(window.collection<AdminServer>().get(again.id).value().password, server.password);
        QCOMPARE(conflicts(), qint64(1));
        // With the keyring locked, the key file is enough.
        keyring.locked = true;
        reopenAs(keyring.install());
        QCOMPARE(temp.store().collection<AdminServer>().get(again.id).value().password, server.password);
    }

    // After the sign-in's import and an edit exported to the cloud, no password, connection string
    // or token is in the files or the log, while the store reads each back as the cloud holds it.
    void nothingClearAtRest() {
        LogCapture log;
        SignedInSession session(10);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        CloudServerProcess &cloud = session.cloud();
        Store &store = LocalStoreService::get();

        QStringList secrets;
        const QList<AdminUser> users = store.collection<AdminUser>().query().find();
        const QList<AdminServer> servers = store.collection<AdminServer>().query().find();
        const QList<AdminDatabaseToken> tokens = store.collection<AdminDatabaseToken>().query().find();
        QVERIFY(users.size() > 1 && !servers.isEmpty() && !tokens.isEmpty());
        for (const AdminUser &user : users) {
            QCOMPARE(user.password, cloudText(cloud, "adminuser", user, "password"));
            if (!user.password.isEmpty())
                secrets << user.password;
        }
        for (const AdminServer &server : servers) {
            QCOMPARE(server.password, cloudText(cloud, "adminserver", server, "password"));
            QCOMPARE(server.connectionString, cloudText(cloud, "adminserver", server, "connectionString"));
            secrets << server.password << server.connectionString;
        }
        for (const AdminDatabaseToken &token : tokens) {
            QCOMPARE(token.uuid, cloudText(cloud, "admindatabasetoken", token, "uuid"));
            secrets << token.uuid;
        }

        // An edit as a screen saves it, exported: the cloud gets it clear.
        AdminDatabase database = store.collection<AdminDatabase>().query().findFirst().value();
        database.connectionString = QStringLiteral("Server=edited.example;Password=Edited-Db-Secret-1;");
        database.password = QStringLiteral("Edited-Db-Secret-2");
        database.isToSynchronize = true;
        store.collection<AdminDatabase>().put(database);
        secrets << database.connectionString << database.password;
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QVERIFY(SignedInSession::settle());
        QCOMPARE(cloudText(cloud, "admindatabase", database, "password"), database.password);
        const AdminDatabase exported = store.collection<AdminDatabase>().get(database.id).value();
        QCOMPARE(exported.connectionString, database.connectionString);
        QVERIFY(!exported.isToSynchronize);

        const QString directory = LocalStoreService::dataDirectory();
        QVERIFY(QFile::exists(Store::filePath(directory) + QStringLiteral("-wal")));
        QCOMPARE(foundIn(filesOf(directory), secrets), QStringList());
        QCOMPARE(foundIn(log.lines().join(u'\n').toUtf8(), secrets), QStringList());
    }

    // A store copied without its key opens, says what is missing, keeps the secrets of an edit
    // missing rather than empty, and gets every secret back with the next import; the edit keeps
    // its change and never empties the cloud's password.
    void storeWithoutItsKey() {
        LogCapture log;
        SignedInSession session(10);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        CloudServerProcess &cloud = session.cloud();
        const QString directory = LocalStoreService::dataDirectory();
        AdminServer edited = LocalStoreService::get().collection<AdminServer>().query().findFirst().value();
        const QString cloudPassword = edited.password;
        QVERIFY(!cloudPassword.isEmpty());
        edited.name = QStringLiteral("edited before the key went");
        edited.isToSynchronize = true;
        LocalStoreService::get().collection<AdminServer>().put(edited);

        waitForTask(SessionService::logout());
        QVERIFY(QFile::remove(StoreKey::keyFilePath(Store::filePath(directory))));
        StoreKey::forgetHeldKeys();

        Store &store = LocalStoreService::get();
        QVERIFY(QFile::exists(StoreKey::keyFilePath(Store::filePath(directory)))); // a new one
        AdminServer missing = store.collection<AdminServer>().get(edited.id).value();
        QCOMPARE(missing.name, edited.name);
        QCOMPARE(missing.password, QString());
        QCOMPARE(missing.missingSecrets.size(), 2);
        // Written back unchanged (a screen saving another field), it stays missing.
        store.collection<AdminServer>().put(missing);
        QCOMPARE(store.collection<AdminServer>().get(edited.id).value().missingSecrets.size(), 2);

        // The sign-in tells it and imports again what the key took away.
        QCOMPARE(waitForTask(SessionService::login(cloud.adminLogin(), cloud.adminPassword(), false)),
                 QString());
        QVERIFY(SignedInSession::settle());
        QVERIFY2(log.contains(QStringLiteral("was not found")), qPrintable(log.lines().join(u'\n')));
        Store &signedIn = LocalStoreService::get();
        const QList<AdminUser> users = signedIn.collection<AdminUser>().query().find();
        QVERIFY(users.size() > 1);
        for (const AdminUser &user : users) {
            QVERIFY(user.missingSecrets.isEmpty());
            QCOMPARE(user.password, cloudText(cloud, "adminuser", user, "password"));
        }
        QVERIFY(signedIn.collection<AdminDatabaseToken>().count() > 0);
        const AdminServer back = signedIn.collection<AdminServer>().get(edited.id).value();
        QCOMPARE(back.password, cloudPassword);
        QCOMPARE(back.name, edited.name);

        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QVERIFY(SignedInSession::settle());
        QCOMPARE(cloudText(cloud, "adminserver", edited, "name"), edited.name);
        QCOMPARE(cloudText(cloud, "adminserver", edited, "password"), cloudPassword);
    }

    // A sealed value changed in the file, or moved to another column or table, reads as missing,
    // never as garbage; the other secrets of the record still read.
    void changedValueReadsAsMissing_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("a byte of the ciphertext") << QByteArray(
            "UPDATE AdminServer SET password = substr(password, 1, 20) || "
            "(CASE substr(password, 21, 1) WHEN 'A' THEN 'B' ELSE 'A' END) || substr(password, 22)");
        QTest::newRow("cut short") << QByteArray("UPDATE AdminServer SET password = substr(password, 1, 30)");
        QTest::newRow("another column's") << QByteArray("UPDATE AdminServer SET password = connectionString");
        QTest::newRow("another table's")
            << QByteArray("UPDATE AdminServer SET password = (SELECT password FROM AdminUser)");
        QTest::newRow("clear text") << QByteArray("UPDATE AdminServer SET password = 'typed in the file'");
        QTest::newRow("another format") << QByteArray("UPDATE AdminServer SET password = 'v2:' || "
                                                      "substr(password, 4)");
    }
    void changedValueReadsAsMissing() {
        QFETCH(QByteArray, sql);
        TempStore temp;
        AdminUser user;
        user.password = QStringLiteral("the user's password");
        temp.store().collection<AdminUser>().put(user);
        AdminServer server;
        server.connectionString = QStringLiteral("Server=a;Password=b");
        server.password = QStringLiteral("the server's password");
        temp.store().collection<AdminServer>().put(server);

        exec(sql);
        const AdminServer read = temp.store().collection<AdminServer>().get(server.id).value();
        QCOMPARE(read.password, QString());
        QCOMPARE(read.missingSecrets, QList<const char *>{findField<AdminServer>("password")->name});
        QCOMPARE(read.connectionString, server.connectionString);

        // A value typed again is sealed again.
        AdminServer typed = read;
        typed.password = QStringLiteral("typed again");
        temp.store().collection<AdminServer>().put(typed);
        const AdminServer again = temp.store().collection<AdminServer>().get(server.id).value();
        QCOMPARE(again.password, typed.password);
        QVERIFY(again.missingSecrets.isEmpty());
    }

    // A company's conflict that the previous version sealed is opened at the next opening under its
    // key, and then kept clear: a lost key no longer takes it away.
    void sealedConflictOfARecordWithoutSecretsOpened() {
        TempStore temp;
        AdminCompany company;
        company.name = QStringLiteral("Acme");
        temp.store().collection<AdminCompany>().put(company);
        AdminCompany inTheCloud = company;
        inTheCloud.name = QStringLiteral("Acme Cloud");
        SqliteConnection &connection = temp.store().connection();
        SqlRow row(
            connection.prepare("INSERT OR REPLACE INTO SyncState (collection, id, base, cloud, fields) "
                               "VALUES ('AdminCompany', ?, NULL, ?, 'name')"));
        row.bindInt(1, company.id);
        row.bindBlobText(
            2, connection.cipher().seal(inTheCloud.toJson().toJson(),
                                        SyncState::secretContext("AdminCompany", company.id, "cloud")));
        {
            StatementScope scope(row.statement());
            row.step();
        }
        exec("PRAGMA user_version = 5");
        reopenAs(std::nullopt);
        QVERIFY(textOf("SELECT CAST(cloud AS TEXT) FROM SyncState").startsWith("{"));
        const auto conflict = SyncState::conflict<AdminCompany>(temp.store().connection(), company.id);
        QVERIFY(conflict);
        QCOMPARE(conflict->cloud.name, inTheCloud.name);
    }

    // A store of the previous version, its secrets clear (in records and merge bases), is sealed at
    // its first opening without a clear copy left in the file or its log; a second opening
    // changes nothing.
    void clearStoreSealedAtOpening() {
        TempStore temp;
        const QString directory = temp.directory();
        AdminUser user;
        user.login = QStringLiteral("ann");
        user.password = QStringLiteral("Clear-User-Secret");
        user.externalIntId = 7;
        temp.store().collection<AdminUser>().put(user);
        AdminDatabaseToken token;
        token.uuid = QStringLiteral("5f1c0e1e-clear-token");
        temp.store().collection<AdminDatabaseToken>().put(token);
        user.isToSynchronize = true; // an edit: its base (with the password) is kept beside
        user.login = QStringLiteral("ann edited");
        temp.store().collection<AdminUser>().put(user);
        const QStringList secrets{user.password, token.uuid};
        // As the previous version left it: clear values, no key check.
        exec("UPDATE AdminUser SET password = 'Clear-User-Secret'");
        exec("UPDATE AdminDatabaseToken SET uuid = '5f1c0e1e-clear-token'");
        exec("UPDATE SyncState SET base = '{\"sqlId\":7,\"login\":\"ann\",\"password\":\"Clear-User-Secret\","
             "\"createdBy\":\"\",\"modifiedBy\":\"\"}'");
        exec("DROP TABLE StoreSecrets");
        exec("PRAGMA user_version = 3");
        waitForTask(LocalStoreService::close());
        QCOMPARE(foundIn(filesOf(directory), secrets), secrets);
        StoreKey::forgetHeldKeys();

        Store &upgraded = temp.store();
        QVERIFY2(upgraded.takeNotes().join(u'\n').contains(QStringLiteral("3 stored passwords")),
                 "the sealing is told");
        QCOMPARE(foundIn(filesOf(directory), secrets), QStringList());
        QCOMPARE(upgraded.collection<AdminUser>().get(user.id).value().password, user.password);
        QCOMPARE(upgraded.collection<AdminDatabaseToken>().get(token.id).value().uuid, token.uuid);
        const std::optional<AdminUser> base = SyncState::base<AdminUser>(upgraded.connection(), user.id);
        QVERIFY(base);
        QCOMPARE(base->password, user.password);
        const QByteArray sealed = textOf("SELECT password FROM AdminUser");

        waitForTask(LocalStoreService::close());
        Store &again = temp.store();
        QCOMPARE(again.takeNotes(), QStringList());
        QCOMPARE(textOf("SELECT password FROM AdminUser"), sealed);
    }
};

QTEST_GUILESS_MAIN(TestStoreSecrets)
#include "tst_store_secrets.moc"
