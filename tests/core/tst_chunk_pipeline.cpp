#include "LogCapture.h"
#include "TempStore.h"
#include "cloud/ChunkPipeline.h"
#include "local/LogService.h"
#include "model/AdminCompany.h"
#include "store/SqlRow.h"
#include "store/StoreError.h"
#include "store/WriteTransaction.h"

#include <QTest>
#include <QThread>

namespace {
constexpr qint64 kChunks = 8;
constexpr qint64 kPerChunk = 3;

// Chunk `index` of a list: the companies index * kPerChunk + 1 and on, as JsonArrayChunks cuts it.
QByteArray chunkText(qint64 index, const QByteArray &name = "Company") {
    QByteArray text = "[";
    for (qint64 i = 1; i <= kPerChunk; ++i) {
        AdminCompany company;
        company.externalIntId = index * kPerChunk + i;
        company.name = QStringLiteral("NAME");
        company.createdBy = company.modifiedBy = QStringLiteral("test");
        text += (i > 1 ? "," : "") + company.toJson().toJson();
    }
    return text.replace("NAME", name) + ']';
}

QList<qint64> sqlIds(qint64 first, qint64 last) {
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids << id;
    return ids;
}
} // namespace

class TestChunkPipeline : public QObject {
    Q_OBJECT

private slots:
    // The chunks are taken in the order they came, on another thread, with the reading thread's
    // store lent to it: a log line written while the taker's transaction is open is stored after
    // it, in that store.
    void takesInOrderWithTheReadersStore() {
        TempStore temp;
        LogCapture log;
        QList<qint64> taken;
        QSet<Qt::HANDLE> threads;
        QSet<Store *> stores;
        {
            ChunkPipeline<AdminCompany> pipeline([&](QList<AdminCompany> &records) {
                threads.insert(QThread::currentThreadId());
                stores.insert(LocalStoreService::held().get());
                WriteTransaction transaction(*LocalStoreService::held());
                for (const AdminCompany &record : std::as_const(records))
                    taken << record.externalIntId;
                if (taken.size() == kPerChunk)
                    LogService::error(QStringLiteral("written by the taker"));
                transaction.commit();
            });
            for (qint64 chunk = 0; chunk < kChunks; ++chunk)
                pipeline.push(chunkText(chunk), 0);
            pipeline.finish();
            pipeline.throwFailure();
            QCOMPARE(pipeline.count(), qsizetype(kChunks * kPerChunk));
            QVERIFY(pipeline.replaced().isEmpty());
        }
        QCOMPARE(taken, sqlIds(1, kChunks * kPerChunk));
        QCOMPARE(threads.size(), 1);
        QVERIFY(!threads.contains(QThread::currentThreadId()));
        QCOMPARE(stores, QSet<Store *>{&temp.store()});
        QVERIFY(log.lines().contains(QStringLiteral("ERR:written by the taker")));
        SqlRow row(temp.store().connection().prepare(
            "SELECT COUNT(*) FROM AdminLog WHERE message LIKE '%written by the taker'"));
        StatementScope scope(row.statement());
        QVERIFY(row.step());
        QCOMPARE(row.integer(0), qint64(1));
    }

    // A chunk that is not a valid list (the answer's fault) or a taker that throws (the store's):
    // the chunks before stay taken, none after is, and the failure comes out as it is.
    void aFailureStopsTheChunksAfterIt_data() {
        QTest::addColumn<bool>("takerThrows");
        QTest::newRow("a chunk that is not a list") << false;
        QTest::newRow("the taker throws") << true;
    }
    void aFailureStopsTheChunksAfterIt() {
        QFETCH(bool, takerThrows);
        constexpr qint64 kBroken = 3;
        TempStore temp;
        QList<qint64> taken;
        ChunkPipeline<AdminCompany> pipeline([&](QList<AdminCompany> &records) {
            if (takerThrows && records.first().externalIntId == kBroken * kPerChunk + 1)
                throw StoreError(QStringLiteral("disk full"));
            for (const AdminCompany &record : std::as_const(records))
                taken << record.externalIntId;
        });
        bool pushFailed = false;
        try {
            for (qint64 chunk = 0; chunk < kChunks; ++chunk)
                pipeline.push(chunk == kBroken && !takerThrows ? QByteArray("[{\"sqlId\": \"x\"}]")
                                                               : chunkText(chunk),
                              0);
        } catch (const std::exception &) {
            pushFailed = true;
        }
        pipeline.finish();
        QCOMPARE(taken, sqlIds(1, kBroken * kPerChunk));
        QCOMPARE(pipeline.takerFailed(), takerThrows);
        QVERIFY(pushFailed); // the reading stops once the failure is known
        try {
            pipeline.throwFailure();
            QFAIL("no failure");
        } catch (const StoreError &error) {
            QVERIFY(takerThrows);
            QCOMPARE(error.message(), QStringLiteral("disk full"));
        } catch (const Failure &error) {
            QVERIFY(!takerThrows);
            QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("sqlId")), error.what());
        }
    }

    // Records whose text was not valid Unicode are named by their SQL ids, whichever chunk held them.
    void replacedTextIsNamedBySqlId() {
        TempStore temp;
        ChunkPipeline<AdminCompany> pipeline([](QList<AdminCompany> &) {});
        pipeline.push(chunkText(0), 0);
        pipeline.push(chunkText(1, "Bad \xff byte"), 0);
        pipeline.finish();
        QCOMPARE(pipeline.replaced(), sqlIds(4, 6));
    }
};

QTEST_GUILESS_MAIN(TestChunkPipeline)
#include "tst_chunk_pipeline.moc"
