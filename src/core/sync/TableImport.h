#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <optional>

class Store;

// One cloud table's import into a run's store, through the table's access object DAO (AdminDAOs.h):
// by change when a position is given and the table is not in its initial import, else in full,
// page by page. Each answer is written as it arrives (Writer); an edit waiting for export meets
// the cloud's copy in EditMerge.
//
// Failures: importInStore writes the text into its journal table and throws it again with an
// empty text (the empty text says "already recorded"), keeping its kind. The steps take the
// run's `store` and `sync` by reference: the run owns both and awaits each step at once.
template <class DAO> class TableImport {
public:
    using Record = typename DAO::Record;

    // Answers lastModification's new date, absent without one.
    static QCoro::Task<DateTime>
    importInStore(Store &store, ApiParam apiParam, Synchronization &sync, qint64 maxSqlId = 0,
                  std::optional<LastModification> lastModification = std::nullopt, QString filter = {});
    static QCoro::Task<DateTime> importChanged(Store &store, ApiParam apiParam, Synchronization &sync,
                                               LastModification lastModification, QString filter);
    // Pages of 100,000 SQL ids, from after the greatest one held locally up to maxSqlId.
    static QCoro::Task<DateTime> importAll(Store &store, ApiParam apiParam, Synchronization &sync,
                                           qint64 maxSqlId, QString filter);
    // Writes one answer; answers the newest `modified` seen, never earlier than `newest`.
    static DateTime insertInStore(Store &store, Synchronization &sync, QList<Record> records, DateTime newest,
                                  bool initial);

    // The writing of one answer's records into the store, chunk after chunk, counted in the
    // journal table (started at the first record).
    struct Writer {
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
        typename DAO::ChunkTaker taker() {
            return [this](QList<Record> &records) { take(records); };
        }

    private:
        void write(QList<Record> &records);
    };
};
