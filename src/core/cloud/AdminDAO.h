#pragma once

#include "BaseDAO.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <functional>
#include <optional>

// The access object of one cloud table: the calls that list its records, post a list of them and
// insert one. Traits name the record, the cloud table, the names of the log lines and which of
// insertOne and postList the table offers (see AdminDAOs.h). What the answers do to the local
// store is the synchronization's (sync/TableImport, sync/TableExport).
//
// Failures: each call throws a Failure whose message is the text to show, of the kind that tells
// whether trying again may help (NetworkFailure: no answer; HttpStatusFailure: the cloud's status;
// a plain Failure: an answer that cannot be read). The failure is logged here.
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
    static QCoro::Task<qsizetype> readList(ApiParam apiParam, std::optional<qint64> ctVersion, QString where,
                                           ChunkTaker take);

    // Posts the records as one list ("table/list"); answers the cloud's records, one per position
    // sent at most (checking them against what was sent is the caller's).
    static QCoro::Task<QList<Record>> postList(ApiParam apiParam, bool isTransaction,
                                               QList<Record> records) requires Traits::hasPostList;

    // Creates the record in the cloud at once (this thread's ApiParam); answers its new SQL id.
    static QCoro::Task<qint64> insertOne(Record record) requires Traits::hasInsertOne;
};
