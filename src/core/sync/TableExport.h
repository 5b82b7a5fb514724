#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

class Store;

// One cloud table's export from a run's store, through the table's access object DAO
// (AdminDAOs.h): the records marked for export are first reconciled with the cloud's copies of
// those the cloud changed since their edit began (EditMerge: those that end in a conflict stay
// here until a person chooses), then posted as one list, and the answer is applied record by
// record: a record the cloud applied is no longer marked, unless it was saved again meanwhile.
//
// The steps take the run's `store` and `entry` by reference: the run owns both and awaits each
// step at once.
template <class DAO> class TableExport {
public:
    using Record = typename DAO::Record;

    // The whole table. Throws Failure("") when the post failed (its text is in the table's journal
    // line, the entry says whether trying again may help); a failure to read the cloud's copies
    // goes through with its kind.
    static QCoro::Task<> exportTable(Store &store, ApiParam apiParam, Synchronization &entry,
                                     bool isTransaction);

    // The records as they go out: the cloud's copies read by ranges of SQL ids (its filters allow
    // no list) for the records with a base or a lost secret, each merged into its edit, then every
    // record read again; those in conflict, no longer marked, or still missing a secret stay here.
    static QCoro::Task<> reconcile(Store &store, ApiParam apiParam, QList<Record> &records,
                                   Synchronization &entry);

    // Posts the records and applies the answer. Answers the cloud's records, or nothing when the
    // post failed: its text is then in the table's journal line and `entry.transientFailure` says
    // whether trying again may help.
    static QCoro::Task<std::optional<QList<Record>>> postList(ApiParam apiParam, bool isTransaction,
                                                              Store &store, QList<Record> records,
                                                              Synchronization &entry);

    // The cloud's answer to the post of `sent`, position by position; `startMs` (steady clock) is
    // when the post started.
    static QCoro::Task<> applyAnswer(Store &store, QList<Record> sent, QList<Record> returned, qint64 startMs,
                                     Synchronization &entry, int tableIndex);
};
