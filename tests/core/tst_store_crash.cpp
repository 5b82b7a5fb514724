#include "TempStore.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>

// A writer process is killed with SIGKILL in the middle of its writes: everything it reported as
// committed is there, no batch is half-written, and the file passes the integrity check.

namespace {
constexpr int kBatch = 50;

// The child: single puts and batches of kBatch in one transaction, reporting each commit.
int runWriter(const QString &directory) {
    LocalStoreService::setDataDirectory(directory);
    auto companies = LocalStoreService::get().collection<AdminCompany>();
    for (int round = 0;; ++round) {
        if (round % 2 == 0) {
            AdminCompany single;
            single.name = QStringLiteral("single");
            companies.put(single);
        } else {
            QList<AdminCompany> batch(kBatch);
            for (AdminCompany &c : batch)
                c.code = QStringLiteral("batch %1").arg(round);
            companies.putMany(batch);
        }
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
} // namespace

class TestStoreCrash : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLosesNothingCommitted() {
        TempStore temp;
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), temp.directory()});
        QVERIFY(writer.waitForStarted());
        int lastCommitted = -1;
        while (lastCommitted < 400 && writer.waitForReadyRead(10000)) {
            const QList<QByteArray> lines = writer.readAll().split('\n');
            for (const QByteArray &line : lines)
                if (!line.isEmpty())
                    lastCommitted = line.toInt();
        }
        QVERIFY2(lastCommitted >= 400, "the writer did not get going");
        writer.kill(); // SIGKILL, in the middle of whatever it was writing
        QVERIFY(writer.waitForFinished());

        Store &store = temp.store();
        sqlite3_stmt *check = nullptr;
        sqlite3_prepare_v2(store.connection().handle(), "PRAGMA integrity_check", -1, &check, nullptr);
        QCOMPARE(sqlite3_step(check), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))), QByteArray("ok"));
        sqlite3_finalize(check);

        auto companies = store.collection<AdminCompany>();
        const qint64 singles = companies.query().equal("name", QStringLiteral("single")).count();
        QVERIFY(singles >= lastCommitted / 2 + 1);
        const qint64 total = companies.count();
        QCOMPARE((total - singles) % kBatch, 0); // batches are all or nothing
        QVERIFY((total - singles) / kBatch >= (lastCommitted + 1) / 2);
        AdminCompany after;
        companies.put(after); // and the store takes writes again
        QCOMPARE(companies.count(), total + 1);
    }
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]));
    TestStoreCrash test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_store_crash.moc"
