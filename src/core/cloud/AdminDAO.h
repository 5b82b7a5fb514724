#pragma once

#include "BaseDAO.h"
#include "model/Synchronization.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

class Store;

// The access object of one cloud table, moving its records between the cloud and the local
// store. Traits name the record, the cloud table, the names of the log lines and which of
// insertOne and postList the table offers (see AdminDAOs.h).
//
// Failures: getList and insertOne throw Failure with the text to show; importInStore writes the
// text into its journal table and throws Failure("") (the empty text says "already recorded");
// postList never throws for a cloud failure, it answers nothing after recording the text. Store
// failures outside those steps reach the caller as StoreError.
//
// The coroutines take `store` and `sync` by reference: a run awaits each at once and owns both.
template <class Traits> class AdminDAO : public BaseDAO {
public:
    using Record = typename Traits::Record;

    static QString tableName() { return QLatin1String(Traits::table); }
    // "adminCompany": the record's name with a small first letter, as the import log lines write it.
    static QString importName() {
        QString name = QLatin1String(Record::collection);
        name[0] = name[0].toLower();
        return name;
    }
    // "adminCompanys"; a name that already ends in "s" ("adminStatistics") stays as it is.
    static QString plural() {
        const QString name = importName();
        return name.endsWith(QLatin1Char('s')) ? name : name + QLatin1Char('s');
    }

    static QCoro::Task<QList<Record>>
    getList(ApiParam apiParam, std::optional<qint64> ctVersion = std::nullopt, QString where = {});

    // Takes the records of an answer, a chunk at a time; may keep them (moving them out).
    using ChunkTaker = std::function<void(QList<Record> &)>;
    // getList without the list: the answer is decoded as it arrives and handed to `take` in
    // chunks of about a thousand records, so that only a few chunks are held at a time. Reading,
    // decoding and `take` run side by side on three threads (ChunkPipeline): `take` runs on a
    // thread of its own, one chunk after the other, with this thread's store lent to it.
    // Answers the number of records. Fails as getList does; what `take` throws goes through as
    // it is (the chunks before stay taken).
    static QCoro::Task<qsizetype> _readList(ApiParam apiParam, std::optional<qint64> ctVersion, QString where,
                                            ChunkTaker take);

    // The writing of one answer's records into the store, chunk after chunk, counted in the
    // journal table (started at the first record).
    struct StoreRun {
        Store &store;
        Synchronization &sync;
        DateTime newest; // the newest `modified` seen, never earlier than the one given
        bool initial = false;
        int index = -1;     // the table's place in the journal entry once started
        qint64 storeMs = 0; // spent writing
        // SQL ids held in the store before a load's page was read: an initial write looks these
        // up (a record created or edited here meanwhile), all others are new.
        QSet<qint64> held = {};

        void take(QList<Record> &records);
        ChunkTaker taker() {
            return [this](QList<Record> &records) { take(records); };
        }

    private:
        void write(QList<Record> &records);
    };

    // One table's import into `store`: by change when `lastModification` is given and the table
    // is not in its initial import, else in full. Answers lastModification's new date, absent
    // without one.
    static QCoro::Task<DateTime>
    importInStore(Store &store, ApiParam apiParam, Synchronization &sync, qint64 maxSqlId = 0,
                  std::optional<LastModification> lastModification = std::nullopt, QString filter = {});
    static QCoro::Task<DateTime> _importChangedInStore(Store &store, ApiParam apiParam, Synchronization &sync,
                                                       LastModification lastModification, QString filter);
    // Pages of 100,000 SQL ids, from after the greatest one held locally up to maxSqlId.
    static QCoro::Task<DateTime> _importAllInStore(Store &store, ApiParam apiParam, Synchronization &sync,
                                                   qint64 maxSqlId, QString filter);
    // What a merge left: the record as stored after it (nothing when it is gone), and the fields
    // in conflict (the record is then left out of exports until a person chooses).
    struct EditMerge {
        std::optional<Record> stored;
        QStringList conflicts;
    };
    // The edit waiting for export of the record `id` meets the cloud's copy: read again and merged
    // field by field (RecordMerge) in one write transaction, stored still marked for export, and
    // what waits for a choice kept beside it (SyncState), named in the journal table and the log.
    // Secrets the edit lost with the store's key are the cloud's. A record no longer marked is
    // left as it is.
    static EditMerge _mergeWithEdit(Store &store, qint64 id, const Record &cloud, SyncTable *table);
    // Writes one answer; answers the newest `modified` seen, never earlier than `newest`.
    static QCoro::Task<DateTime> _insertInStore(Store &store, Synchronization &sync, QList<Record> records,
                                                DateTime newest, bool initial);

    // The export of one table. Answers the records as the cloud returned them, or nothing when
    // the post failed (the text is then in the journal table).
    static QCoro::Task<std::optional<QList<Record>>>
    postList(ApiParam apiParam, bool isTransaction, Store &store, QList<Record> records,
             Synchronization &sync) requires Traits::hasPostList;
    // `startMs` in milliseconds of the steady clock, when the post started.
    static QCoro::Task<QList<Record>> _updateListInStore(Store &store, QList<Record> sent,
                                                         QByteArray answerBody, qint64 startMs,
                                                         Synchronization &sync, int tableIndex);

    // Creates the record in the cloud at once (shared ApiParam); answers its new SQL id.
    static QCoro::Task<qint64> insertOne(Record record) requires Traits::hasInsertOne;
};
