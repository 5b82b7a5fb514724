#include "AdminDAO.h"

#include "AdminDAOs.h"
#include "ChunkPipeline.h"
#include "InternetService.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "model/JsonArrayChunks.h"
#include "store/RecordMerge.h"
#include "store/Store.h"
#include "store/SyncState.h"

#include <QElapsedTimer>
#include <chrono>
#include <exception>
#include <utility>

namespace {
const QString kStoreTag = QStringLiteral("[STORE]");
constexpr qint64 kPageOfSqlIds = 100000;
// Answers are decoded and stored in chunks of about this size (about a thousand companies): the
// memory of an import stays small whatever the size of a page.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;
// Progress steps of the journal per write transaction of an import (1,000 records).
constexpr int kStepsPerCommit = 10;

QVariant dateSetting(const DateTime &date) {
    return date.isValid() ? QVariant::fromValue(date) : QVariant();
}

QString ms(qint64 milliseconds) {
    return QString::number(milliseconds);
}

QString className(const char *collection) {
    return QLatin1String(collection);
}

qint64 monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

template <class Traits>
QCoro::Task<QList<typename Traits::Record>>
AdminDAO<Traits>::getList(ApiParam apiParam, std::optional<qint64> ctVersion, QString where) {
    QList<Record> records;
    co_await _readList(apiParam, ctVersion, where, [&records](QList<Record> &chunk) {
        if (records.isEmpty())
            records = std::move(chunk);
        else
            records.append(std::move(chunk));
    });
    co_return records;
}

template <class Traits>
QCoro::Task<qsizetype> AdminDAO<Traits>::_readList(ApiParam apiParam, std::optional<qint64> ctVersion,
                                                   QString where, ChunkTaker take) {
    QElapsedTimer timer;
    timer.start();
    HttpRequest request;
    request.url = url(apiParam, tableName() + getQuery(ctVersion, where));
    request.headers = headers(apiParam);
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    LogService::info(urlText);
    bool statusLogged = false;
    const auto logStatus = [&](int status) {
        if (!std::exchange(statusLogged, true))
            LogService::info(QStringLiteral("Status=") + QString::number(status) + QStringLiteral(" (") +
                             ms(timer.elapsed()) + QStringLiteral(" ms)"));
    };
    ChunkPipeline<Record> pipeline(std::move(take));
    const auto logReplaced = [&pipeline] {
        for (const qint64 sqlId : pipeline.replaced())
            LogService::warning(tableName() + QStringLiteral(" sqlId ") + QString::number(sqlId) +
                                QStringLiteral(": a text that is not valid Unicode was read with U+FFFD"));
    };
    JsonArrayChunks chunks(kChunkBytes, [&](QByteArray chunk, qint64 offset) {
        logStatus(200); // only the body of a 200 answer comes here
        pipeline.push(std::move(chunk), offset);
    });
    request.bodySink = [&chunks](QByteArrayView piece) { chunks.append(piece); };
    // The chunks on their way are taken before send() logs anything into this thread's store.
    request.bodyEnd = [&pipeline] { pipeline.finish(); };
    try {
        HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        logStatus(answer.status);
        if (answer.status != 200)
            throw HttpStatusFailure(InternetService::responseErrorMessage(answer), answer.status);
        chunks.finish();
        pipeline.finish();
        logReplaced();
        pipeline.throwFailure();
        LogService::info(className(Record::collection) + QStringLiteral("DAO.getList() -> ") +
                         QString::number(pipeline.count()) + QLatin1Char(' ') + plural());
        co_return pipeline.count();
    } catch (const std::exception &error) {
        pipeline.finish();
        if (pipeline.takerFailed())
            pipeline.throwFailure(); // the taker's own failure, as it is
        logReplaced();
        // Its kind goes on with the text: a reading that found no cloud is tried again later.
        InternetService::rethrowAs(error,
                                   InternetService::exceptionErrorMessage(error, urlText, timer.elapsed()));
    }
}

template <class Traits>
QCoro::Task<DateTime>
AdminDAO<Traits>::importInStore(Store &store, ApiParam apiParam, Synchronization &sync, qint64 maxSqlId,
                                std::optional<LastModification> lastModification, QString filter) {
    const int index = co_await SynchronizationLDAO::startTable(store, sync, tableName());
    QString failure;
    std::exception_ptr caught;
    try {
        const bool initial =
            SettingsService::getSettingInWorkerSync(store, keyIsInitialImport(tableName()), false).toBool();
        if (lastModification && !initial) {
            LogService::info(QStringLiteral("get ") + importName() + QStringLiteral(" modified since CT = ") +
                             QString::number(lastModification->ctVersion) + QStringLiteral(" date = ") +
                             logDate(lastModification->date));
            lastModification->date =
                co_await _importChangedInStore(store, apiParam, sync, *lastModification, filter);
            SettingsService::saveSettingInWorkerSync(store, keyLastModDate(tableName()),
                                                     dateSetting(lastModification->date));
        } else {
            QElapsedTimer timer;
            timer.start();
            LogService::info(QStringLiteral("get ALL ") + importName());
            co_await _importAllInStore(store, apiParam, sync, maxSqlId, filter);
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

template <class Traits>
QCoro::Task<DateTime>
AdminDAO<Traits>::_importChangedInStore(Store &store, ApiParam apiParam, Synchronization &sync,
                                        LastModification lastModification, QString filter) {
    QElapsedTimer timer;
    timer.start();
    // Taken whole before any is stored: an answer that breaks half-way changes nothing.
    QList<Record> records;
    if (lastModification.ctVersion != 0) {
        records = co_await getList(apiParam, lastModification.ctVersion);
    } else {
        const QString dateCondition =
            store.collection<Record>().isEmpty() ? QString() : filterModDateGT(lastModification.date);
        records =
            co_await getList(apiParam, std::nullopt, filterAnd(dateCondition, filterParenthesis(filter)));
    }
    const qint64 requestMs = timer.restart();
    if (!records.isEmpty()) {
        const qsizetype count = records.size();
        lastModification.date =
            co_await _insertInStore(store, sync, std::move(records), lastModification.date, false);
        LogService::info(QStringLiteral("  ") + QString::number(count) + QLatin1Char(' ') + tableName() +
                         QStringLiteral(" imported in ") + ms(requestMs) + QLatin1Char('+') +
                         ms(timer.elapsed()) + QStringLiteral(" ms -> lastModDate = ") +
                         logDate(lastModification.date));
    }
    co_return lastModification.date;
}

template <class Traits>
QCoro::Task<DateTime> AdminDAO<Traits>::_importAllInStore(Store &store, ApiParam apiParam,
                                                          Synchronization &sync, qint64 maxSqlId,
                                                          QString filter) {
    Collection<Record> collection = store.collection<Record>();
    // A load goes on after the greatest SQL id it has stored. Records the screens created meanwhile
    // (the cloud gives them ids past maxSqlId) and edits not yet exported are not the load's: they
    // neither move the start nor are written over (see StoreRun::held).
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
    StoreRun run{store, sync, DateTime(), true};
    std::exception_ptr failure;
    try {
        while (first <= maxSqlId) {
            QString condition = QStringLiteral("[SQLID] BETWEEN ") + QString::number(first) +
                                QStringLiteral(" AND ") + QString::number(first + kPageOfSqlIds - 1);
            if (!filter.isEmpty())
                condition += QStringLiteral(" AND ") + filterParenthesis(filter);
            QElapsedTimer timer;
            timer.start();
            run.index = -1; // each answer starts the table's journal line again
            run.storeMs = 0;
            const QList<qint64> held =
                collection.query().greaterOrEqual("externalIntId", first).integerProperty("externalIntId");
            run.held = QSet<qint64>(held.begin(), held.end());
            qsizetype count = 0;
            try {
                count = co_await _readList(apiParam, std::nullopt, condition, run.taker());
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
                const DateTime saved =
                    SettingsService::getSettingInWorkerSync(store, keyLastModDate(tableName()), QVariant())
                        .value<DateTime>();
                LogService::info(QStringLiteral("  ") + QString::number(count) + QLatin1Char(' ') +
                                 tableName() + QStringLiteral(" imported in ") +
                                 ms(timer.elapsed() - run.storeMs) + QLatin1Char('+') + ms(run.storeMs) +
                                 QStringLiteral(" ms -> lastModDate = ") + logDate(newest) +
                                 QStringLiteral(" / savedLastModDate = ") + logDate(saved));
                if (newest.isValid() && (!saved.isValid() || saved < newest))
                    SettingsService::saveSettingInWorkerSync(store, keyLastModDate(tableName()),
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
        LogService::info(QStringLiteral("  indexes of ") + tableName() + QStringLiteral(" built in ") +
                         ms(timer.elapsed()) + QStringLiteral(" ms"));
    }
    if (failure)
        std::rethrow_exception(failure);
    SettingsService::saveSettingInWorkerSync(store, keyIsInitialImport(tableName()), false);
    co_return run.newest;
}

template <class Traits>
typename AdminDAO<Traits>::EditMerge AdminDAO<Traits>::_mergeWithEdit(Store &store, qint64 id,
                                                                      const Record &cloud, SyncTable *table) {
    SqliteConnection &connection = store.connection();
    Collection<Record> collection = store.collection<Record>();
    // The edit as stored now, read in the transaction that writes the merge: a save made while the
    // cloud's copy was on its way is part of what is merged, never written over.
    WriteTransaction transaction(store);
    EditMerge outcome{collection.get(id), {}};
    if (!outcome.stored || !outcome.stored->isToSynchronize)
        return outcome; // exported or given up meanwhile: nothing of it waits
    Record edited = *outcome.stored;
    // A secret lost with the store's key comes back from the cloud's copy, never sent empty.
    const bool tookSecrets = RecordBinding::takeMissingSecrets(edited, cloud);
    const std::optional<Record> base = SyncState::base<Record>(connection, edited.id);
    const std::optional<SyncState::Conflict<Record>> pending =
        SyncState::conflict<Record>(connection, edited.id);
    // An edit whose starting version is unknown (made before this store kept one) stays as it
    // is, as it always did; one whose base the cloud still holds has nothing to merge.
    if (!pending && (!base || !RecordMerge::contentDiffers(*base, cloud))) {
        if (tookSecrets) {
            collection.put(edited);
            outcome.stored = edited;
        }
        transaction.commit();
        return outcome;
    }
    RecordMerge::Result<Record> result = RecordMerge::merge(base, edited, cloud);
    // A choice still open stays open, unless the cloud now holds the edit's value.
    if (pending) {
        for (const QString &name : pending->fields) {
            const FieldDescriptor<Record> *field = findField<Record>(name.toLatin1().constData());
            if (field && !result.conflicts.contains(name) &&
                RecordBinding::fieldValue(*field, edited) != RecordBinding::fieldValue(*field, cloud)) {
                RecordMerge::copyField(*field, edited, result.merged);
                result.conflicts << name;
            }
        }
    }
    Record merged = result.merged;
    merged.id = edited.id;
    merged.isToSynchronize = true;
    collection.put(merged);
    SyncState::Row state{cloud.toJson().toJson(), {}, result.conflicts};
    if (!result.conflicts.isEmpty())
        state.cloud = state.base;
    SyncState::write(connection, Record::collection, edited.id, state);
    transaction.commit();
    outcome.stored = merged;
    outcome.conflicts = result.conflicts;
    if (!result.conflicts.isEmpty()) {
        const QString line = className(Record::collection) + QStringLiteral(" sqlId ") +
                             QString::number(edited.externalIntId) + QStringLiteral(": ") +
                             result.conflicts.join(QStringLiteral(", "));
        if (table && !table->conflicts.contains(line))
            table->conflicts << line;
        LogService::warning(line +
                            QStringLiteral(" changed here and in the cloud: the choice is the user's"));
    }
    return outcome;
}

template <class Traits>
QCoro::Task<DateTime> AdminDAO<Traits>::_insertInStore(Store &store, Synchronization &sync,
                                                       QList<Record> records, DateTime newest, bool initial) {
    StoreRun run{store, sync, newest, initial};
    run.take(records);
    co_return run.newest;
}

template <class Traits> void AdminDAO<Traits>::StoreRun::take(QList<Record> &records) {
    QElapsedTimer timer;
    timer.start();
    write(records);
    storeMs += timer.elapsed();
}

template <class Traits> void AdminDAO<Traits>::StoreRun::write(QList<Record> &records) {
    if (index < 0)
        index = SynchronizationLDAO::startTableSync(store, sync, tableName());
    for (const Record &record : std::as_const(records)) {
        if (!newest.isValid() || (record.modified.isValid() && record.modified > newest))
            newest = record.modified;
    }
    Collection<Record> collection = store.collection<Record>();
    const QString name = importName();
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
            LogService::warning(tableName() + QStringLiteral(": a record with sqlId ") +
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
            _mergeWithEdit(store, found->id, record, &sync.tables[index]);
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

template <class Traits>
QCoro::Task<std::optional<QList<typename Traits::Record>>>
AdminDAO<Traits>::postList(ApiParam apiParam, bool isTransaction, Store &store, QList<Record> records,
                           Synchronization &sync) requires Traits::hasPostList {
    const int index = co_await SynchronizationLDAO::startTable(store, sync, tableName());
    LogService::info(QStringLiteral("postList ") + QString::number(records.size()) + QLatin1Char(' ') +
                     className(Record::collection) + QStringLiteral(" to ") + apiParam.baseUrl);
    const qint64 startMs = monotonicMs();
    QElapsedTimer timer;
    timer.start();
    HttpRequest request;
    request.method = "POST";
    request.url = url(apiParam, tableName() + QStringLiteral("/list?transaction=") +
                                    (isTransaction ? QStringLiteral("true") : QStringLiteral("false")));
    request.headers = headers(apiParam);
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    QString failure;
    try {
        request.body = "[";
        for (qsizetype i = 0; i < records.size(); ++i)
            request.body += QByteArray(i == 0 ? " " : ", ") + records[i].toJson().toJson();
        request.body += ']';
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        LogService::verbose(QStringLiteral("Status=") + QString::number(answer.status) +
                            QStringLiteral(" in ") + ms(timer.elapsed()) + QStringLiteral(" ms"));
        if (answer.status != 200)
            throw HttpStatusFailure(InternetService::responseErrorMessage(answer), answer.status);
        QList<Record> returned =
            co_await _updateListInStore(store, std::move(records), answer.body, startMs, sync, index);
        LogService::info(QStringLiteral("-> ") + QString::number(returned.size()) +
                         QStringLiteral(" updated in ") + ms(timer.elapsed()) + QStringLiteral(" ms"));
        co_return returned;
    } catch (const std::exception &error) {
        failure = InternetService::exceptionErrorMessage(error, urlText, timer.elapsed());
        sync.transientFailure = InternetService::isTransient(error);
    }
    sync.tables[index].errorMessage = failure;
    co_await SynchronizationLDAO::endTable(store, sync, index);
    co_return std::nullopt;
}

template <class Traits>
QCoro::Task<QList<typename Traits::Record>>
AdminDAO<Traits>::_updateListInStore(Store &store, QList<Record> sent, QByteArray answerBody, qint64 startMs,
                                     Synchronization &sync, int tableIndex) {
    QString error;
    std::optional<QList<Record>> returned = Record::listFromJson(answerBody, &error);
    if (!returned)
        throw Failure(error);
    const QString name = className(Record::collection);
    LogService::info(QStringLiteral("  -> return ") + QString::number(returned->size()) + QLatin1Char(' ') +
                     name + QStringLiteral(" in ") + ms(monotonicMs() - startMs) + QStringLiteral(" ms"));
    // Answers are matched by position: with more answers than records sent the positions cannot
    // be trusted, so nothing is marked as done.
    if (returned->size() > sent.size())
        throw Failure(QStringLiteral("The cloud answered %1 %2 for %3 sent")
                          .arg(returned->size())
                          .arg(name)
                          .arg(sent.size()));
    // An update's answer carries the SQL id of the record it is for: one for another record says
    // the positions are off just the same.
    for (qsizetype d = 0; d < returned->size(); ++d) {
        const qint64 sentId = sent[d].externalIntId;
        const qint64 answeredId = (*returned)[d].externalIntId;
        if (sentId != 0 && answeredId != 0 && answeredId != sentId)
            throw Failure(QStringLiteral("The cloud answered %1 %2 where %3 was sent")
                              .arg(name)
                              .arg(answeredId)
                              .arg(sentId));
    }
    Collection<Record> collection = store.collection<Record>();
    for (qsizetype d = 0; d < returned->size(); ++d) {
        Record &local = sent[d];
        const Record &answer = (*returned)[d];
        const QString key = QString::number(local.id);
        co_await SynchronizationLDAO::update(store, sync, tableIndex);
        const bool isUpdate = local.externalIntId != 0;
        if (isUpdate && !answer.modified.isValid()) {
            LogService::error(QStringLiteral("  -> ERROR: ") + name + QStringLiteral(" id ") + key +
                              QStringLiteral(" not updated in Dravel"));
            continue;
        }
        if (!isUpdate && answer.externalIntId == 0) {
            LogService::error(QStringLiteral("  -> ERROR: ") + name + QStringLiteral(" id ") + key +
                              QStringLiteral(" not inserted in Dravel"));
            continue;
        }
        // The user may have saved the record again while it travelled: that newer version stays
        // marked for the next export instead of being overwritten by the copy that was sent, and
        // starts from what the cloud now holds, the copy sent: its next export merges against
        // that, not against the version before this one (which would set the user against their
        // own change).
        WriteTransaction transaction(store);
        if (std::optional<Record> current = collection.get(local.id)) {
            Record received = local;
            if (!isUpdate)
                received.externalIntId = answer.externalIntId;
            received.isToSynchronize = false;
            if (RecordBinding::changedFields(*current, local).isEmpty()) {
                collection.put(received);
            } else {
                if (answer.modified.isValid())
                    received.modified = answer.modified;
                if (!isUpdate) {
                    current->externalIntId = answer.externalIntId;
                    collection.put(*current);
                }
                SyncState::Row state = SyncState::read(store.connection(), Record::collection, local.id)
                                           .value_or(SyncState::Row{});
                state.base = received.toJson().toJson();
                SyncState::write(store.connection(), Record::collection, local.id, state);
            }
        }
        transaction.commit();
        if (isUpdate)
            LogService::verbose(QStringLiteral("  -> ") + name + QStringLiteral(" id ") + key +
                                QStringLiteral(" updated in Dravel"));
        else
            LogService::verbose(QStringLiteral("  -> ") + name + QStringLiteral(" id ") + key +
                                QStringLiteral(" inserted in Dravel with sqlid = ") +
                                QString::number(answer.externalIntId));
    }
    co_await SynchronizationLDAO::endTable(store, sync, tableIndex);
    co_return std::move(*returned);
}

template <class Traits>
QCoro::Task<qint64> AdminDAO<Traits>::insertOne(Record record) requires Traits::hasInsertOne {
    const ApiParam apiParam = ApiParam::current();
    record.externalIntId = 0;
    QElapsedTimer timer;
    timer.start();
    HttpRequest request;
    request.method = "POST";
    request.url = url(apiParam, tableName());
    request.headers = headers(apiParam);
    request.body = record.toJson().toJson();
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    LogService::info(QStringLiteral("insertOne ") + tableName() + QLatin1Char(' ') + record.toString() +
                     QStringLiteral(" to ") + apiParam.baseUrl);
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        const QString body = InternetService::decodeBody(answer.body, answer.contentType);
        LogService::info(QStringLiteral("Status=") + QString::number(answer.status) +
                         QStringLiteral(", Body='") + body + QStringLiteral("' in (") + ms(timer.elapsed()) +
                         QStringLiteral(" ms)"));
        if (answer.status != 200)
            throw HttpStatusFailure(InternetService::responseErrorMessage(answer), answer.status);
        bool ok = false;
        const qint64 sqlId = body.trimmed().toLongLong(&ok);
        if (!ok)
            throw Failure(QStringLiteral("Invalid SQL id in the answer: '") + body.left(100) +
                          QLatin1Char('\''));
        co_return sqlId;
    } catch (const std::exception &error) {
        InternetService::rethrowAs(error,
                                   InternetService::exceptionErrorMessage(error, urlText, timer.elapsed()));
    }
}

template class AdminDAO<AdminCompanyTraits>;
template class AdminDAO<AdminResellerTraits>;
template class AdminDAO<AdminUserTraits>;
template class AdminDAO<AdminUserDatabaseTraits>;
template class AdminDAO<AdminServerTraits>;
template class AdminDAO<AdminDatabaseTraits>;
template class AdminDAO<AdminDeviceTraits>;
template class AdminDAO<AdminDatabaseTokenTraits>;
template class AdminDAO<AdminStatisticsTraits>;
