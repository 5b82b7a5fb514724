#include "TableImport.h"

#include "EditMerge.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/Store.h"

#include <QElapsedTimer>
#include <exception>

namespace {
const QString kStoreTag = QStringLiteral("[STORE]");
constexpr qint64 kPageOfSqlIds = 100000;
// Progress steps of the journal per write transaction of an import (1,000 records).
constexpr int kStepsPerCommit = 10;

QVariant dateSetting(const DateTime &date) {
    return date.isValid() ? QVariant::fromValue(date) : QVariant();
}

QString ms(qint64 milliseconds) {
    return QString::number(milliseconds);
}
} // namespace

template <class DAO>
QCoro::Task<DateTime>
TableImport<DAO>::importInStore(Store &store, ApiParam apiParam, Synchronization &sync, qint64 maxSqlId,
                                std::optional<LastModification> lastModification, QString filter) {
    const int index = co_await SynchronizationLDAO::startTable(store, sync, DAO::tableName());
    QString failure;
    std::exception_ptr caught;
    try {
        const bool initial =
            SettingsService::getSettingInWorkerSync(store, DAO::keyIsInitialImport(DAO::tableName()), false)
                .toBool();
        if (lastModification && !initial) {
            LogService::info(QStringLiteral("get ") + DAO::importName() +
                             QStringLiteral(" modified since CT = ") +
                             QString::number(lastModification->ctVersion) + QStringLiteral(" date = ") +
                             DAO::logDate(lastModification->date));
            lastModification->date = co_await importChanged(store, apiParam, sync, *lastModification, filter);
            SettingsService::saveSettingInWorkerSync(store, DAO::keyLastModDate(DAO::tableName()),
                                                     dateSetting(lastModification->date));
        } else {
            QElapsedTimer timer;
            timer.start();
            LogService::info(QStringLiteral("get ALL ") + DAO::importName());
            co_await importAll(store, apiParam, sync, maxSqlId, filter);
            LogService::info(QStringLiteral("  -> ") + ms(timer.elapsed()) + QStringLiteral(" ms"));
        }
        co_await SynchronizationLDAO::endTable(store, sync, index);
        co_return lastModification ? lastModification->date : DateTime();
    } catch (const std::exception &error) {
        failure = InternetService::exceptionErrorMessage(error);
        caught = std::current_exception();
    }
    sync.tables[index].errorMessage = failure;
    co_await SynchronizationLDAO::endTable(store, sync, index);
    InternetService::rethrowAs(caught, QString());
}

template <class DAO>
QCoro::Task<DateTime> TableImport<DAO>::importChanged(Store &store, ApiParam apiParam, Synchronization &sync,
                                                      LastModification lastModification, QString filter) {
    QElapsedTimer timer;
    timer.start();
    // Taken whole before any is stored: an answer that breaks half-way changes nothing.
    QList<Record> records;
    if (lastModification.ctVersion != 0) {
        records = co_await DAO::getList(apiParam, lastModification.ctVersion);
    } else {
        const QString dateCondition =
            store.collection<Record>().isEmpty() ? QString() : DAO::filterModDateGT(lastModification.date);
        records = co_await DAO::getList(apiParam, std::nullopt,
                                        DAO::filterAnd(dateCondition, DAO::filterParenthesis(filter)));
    }
    const qint64 requestMs = timer.restart();
    if (!records.isEmpty()) {
        const qsizetype count = records.size();
        lastModification.date = insertInStore(store, sync, std::move(records), lastModification.date, false);
        LogService::info(QStringLiteral("  ") + QString::number(count) + QLatin1Char(' ') + DAO::tableName() +
                         QStringLiteral(" imported in ") + ms(requestMs) + QLatin1Char('+') +
                         ms(timer.elapsed()) + QStringLiteral(" ms -> lastModDate = ") +
                         DAO::logDate(lastModification.date));
    }
    co_return lastModification.date;
}

template <class DAO>
QCoro::Task<DateTime> TableImport<DAO>::importAll(Store &store, ApiParam apiParam, Synchronization &sync,
                                                  qint64 maxSqlId, QString filter) {
    Collection<Record> collection = store.collection<Record>();
    // A load goes on after the greatest SQL id it has stored. Records the screens created meanwhile
    // (the cloud gives them ids past maxSqlId) and edits not yet exported are not the load's: they
    // neither move the start nor are written over (see Writer::held).
    const QList<qint64> greatest = collection.query()
                                       .between("externalIntId", qint64(1), maxSqlId)
                                       .equal("isToSynchronize", false)
                                       .orderBy("externalIntId", QueryCore::Descending)
                                       .limit(1)
                                       .integerProperty("externalIntId");
    qint64 first = greatest.isEmpty() ? 1 : greatest.first() + 1;
    // Loading a whole table is several times faster without its secondary indexes, built once at
    // the end instead of row by row.
    const bool withoutIndexes = first <= maxSqlId && collection.isEmpty();
    if (withoutIndexes)
        store.dropIndexesForLoad(Record::collection);
    Writer run{store, sync, DateTime(), true};
    std::exception_ptr failure;
    try {
        while (first <= maxSqlId) {
            QString condition = QStringLiteral("[SQLID] BETWEEN ") + QString::number(first) +
                                QStringLiteral(" AND ") + QString::number(first + kPageOfSqlIds - 1);
            if (!filter.isEmpty())
                condition += QStringLiteral(" AND ") + DAO::filterParenthesis(filter);
            QElapsedTimer timer;
            timer.start();
            run.index = -1; // each answer starts the table's journal line again
            run.storeMs = 0;
            const QList<qint64> held =
                collection.query().greaterOrEqual("externalIntId", first).integerProperty("externalIntId");
            run.held = QSet<qint64>(held.begin(), held.end());
            qsizetype count = 0;
            try {
                count = co_await DAO::readList(apiParam, std::nullopt, condition, run.taker());
            } catch (const std::exception &) {
                // The next run goes on after the greatest SQL id held: what this page stored
                // goes, so that the next run asks for all of it again in whatever order it comes.
                // An edit made meanwhile stays for the export.
                try {
                    collection.query()
                        .greaterOrEqual("externalIntId", first)
                        .equal("isToSynchronize", false)
                        .remove();
                } catch (const std::exception &) {
                }
                throw;
            }
            if (count > 0) {
                const DateTime newest = run.newest;
                const DateTime saved = SettingsService::getSettingInWorkerSync(
                                           store, DAO::keyLastModDate(DAO::tableName()), QVariant())
                                           .template value<DateTime>();
                LogService::info(QStringLiteral("  ") + QString::number(count) + QLatin1Char(' ') +
                                 DAO::tableName() + QStringLiteral(" imported in ") +
                                 ms(timer.elapsed() - run.storeMs) + QLatin1Char('+') + ms(run.storeMs) +
                                 QStringLiteral(" ms -> lastModDate = ") + DAO::logDate(newest) +
                                 QStringLiteral(" / savedLastModDate = ") + DAO::logDate(saved));
                if (newest.isValid() && (!saved.isValid() || saved < newest))
                    SettingsService::saveSettingInWorkerSync(store, DAO::keyLastModDate(DAO::tableName()),
                                                             dateSetting(newest));
            }
            first += kPageOfSqlIds;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (withoutIndexes) {
        QElapsedTimer timer;
        timer.start();
        try {
            store.buildIndexes();
        } catch (...) {
            if (!failure)
                throw;
            // The load's own failure is the one to tell; the next open builds them.
        }
        LogService::info(QStringLiteral("  indexes of ") + DAO::tableName() + QStringLiteral(" built in ") +
                         ms(timer.elapsed()) + QStringLiteral(" ms"));
    }
    if (failure)
        std::rethrow_exception(failure);
    SettingsService::saveSettingInWorkerSync(store, DAO::keyIsInitialImport(DAO::tableName()), false);
    co_return run.newest;
}

template <class DAO>
DateTime TableImport<DAO>::insertInStore(Store &store, Synchronization &sync, QList<Record> records,
                                         DateTime newest, bool initial) {
    Writer writer{store, sync, newest, initial};
    writer.take(records);
    return writer.newest;
}

template <class DAO> void TableImport<DAO>::Writer::take(QList<Record> &records) {
    QElapsedTimer timer;
    timer.start();
    write(records);
    storeMs += timer.elapsed();
}

template <class DAO> void TableImport<DAO>::Writer::write(QList<Record> &records) {
    if (index < 0)
        index = SynchronizationLDAO::startTableSync(store, sync, DAO::tableName());
    for (const Record &record : std::as_const(records)) {
        if (!newest.isValid() || (record.modified.isValid() && record.modified > newest))
            newest = record.modified;
    }
    Collection<Record> collection = store.collection<Record>();
    const QString name = DAO::importName();
    // The journal's progress is written in the same transaction as the records it counts, so the
    // saved progress never runs ahead of them. A transaction ends every kStepsPerCommit progress
    // steps: the writer lock (which the screens and the log wait for) is held for milliseconds,
    // and commits, each costing about as much as storing a hundred records, stay rare. A chunk's
    // end commits too: no transaction stays open while the next chunk is on its way.
    std::optional<WriteTransaction> transaction;
    int steps = 0;
    for (Record &record : records) {
        if (record.externalIntId <= 0) {
            // Stored, it would be a local record that no later import can ever match.
            LogService::warning(DAO::tableName() + QStringLiteral(": a record with sqlId ") +
                                QString::number(record.externalIntId) + QStringLiteral(" is skipped"));
            continue;
        }
        if (!transaction)
            transaction.emplace(store);
        std::optional<Record> found;
        if (!initial || record.deleted || held.contains(record.externalIntId))
            found = collection.query().equal("externalIntId", record.externalIntId).findFirst();
        if (found)
            record.id = found->id;
        // Each record shown whole, before and after: only when verbose messages go somewhere.
        const bool described = !initial && LogService::isLogged(LogService::Verbose);
        if (found && found->isToSynchronize) {
            // Edited here, and maybe changed in the cloud since: neither side is lost.
            if (described)
                LogService::verbose(kStoreTag + QLatin1Char(' ') + name +
                                    QStringLiteral(" merge local edit ") + found->toString());
            EditMerge::withCloudCopy(store, found->id, record, &sync.tables[index]);
        } else if (!record.deleted) {
            if (described && found)
                LogService::verbose(kStoreTag + QLatin1Char(' ') + name + QStringLiteral(" update ") +
                                    found->toString() + QStringLiteral(" >>>>> ") + record.toString());
            else if (described)
                LogService::verbose(kStoreTag + QLatin1Char(' ') + name + QStringLiteral(" insert ") +
                                    record.toString() + QStringLiteral(" (sqlid=") +
                                    QString::number(record.externalIntId) + QLatin1Char(')'));
            // A change import mostly edits a few fields of records held: only those are written.
            if (!found || !collection.putChanges(*found, record))
                collection.put(record);
        } else if (found) {
            if (described)
                LogService::verbose(kStoreTag + QLatin1Char(' ') + name + QStringLiteral(" delete ") +
                                    found->toString() + QStringLiteral(" (sqlid=") +
                                    QString::number(record.externalIntId) + QLatin1Char(')'));
            collection.remove(found->id);
        }
        if (SynchronizationLDAO::updateSync(store, sync, index) && ++steps % kStepsPerCommit == 0) {
            transaction->commit();
            transaction.reset();
        }
    }
    if (transaction)
        transaction->commit();
}

template class TableImport<AdminCompanyDAO>;
template class TableImport<AdminResellerDAO>;
template class TableImport<AdminUserDAO>;
template class TableImport<AdminUserDatabaseDAO>;
template class TableImport<AdminServerDAO>;
template class TableImport<AdminDatabaseDAO>;
template class TableImport<AdminDeviceDAO>;
template class TableImport<AdminDatabaseTokenDAO>;
template class TableImport<AdminStatisticsDAO>;
