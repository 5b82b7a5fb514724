#include "TableExport.h"

#include "EditMerge.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "store/Store.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <chrono>

namespace {
QString ms(qint64 milliseconds) {
    return QString::number(milliseconds);
}

qint64 monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

template <class DAO>
QCoro::Task<> TableExport<DAO>::reconcile(Store &store, ApiParam apiParam, QList<Record> &records,
                                          Synchronization &entry) {
    constexpr qint64 kRangeSpan = 1000;
    QMap<qint64, qsizetype> bySqlId;
    // Edits whose secrets were lost with the store's key take them from the cloud's copy too.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].externalIntId > 0 && (!records[i].missingSecrets.isEmpty() ||
                                             SyncState::base<Record>(store.connection(), records[i].id)))
            bySqlId.insert(records[i].externalIntId, i);
    const QList<qint64> ids = bySqlId.keys();
    SyncTable *table = nullptr;
    for (SyncTable &t : entry.tables)
        if (t.tableName == DAO::tableName())
            table = &t;
    QSet<qsizetype> inConflict;
    for (qsizetype first = 0; first < ids.size();) {
        qsizetype last = first;
        while (last + 1 < ids.size() && ids[last + 1] - ids[first] < kRangeSpan)
            ++last;
        auto reading = DAO::getList(apiParam, std::nullopt,
                                    QStringLiteral("[SQLID] BETWEEN ") + QString::number(ids[first]) +
                                        QStringLiteral(" AND ") + QString::number(ids[last]));
        const QList<Record> copies = co_await reading;
        for (const Record &cloud : copies) {
            const auto found = bySqlId.constFind(cloud.externalIntId);
            if (found != bySqlId.cend() &&
                !EditMerge::withCloudCopy(store, records[*found].id, cloud, table).conflicts.isEmpty())
                inConflict.insert(*found);
        }
        first = last + 1;
    }
    // What goes out is each record as stored now, merges and saves made meanwhile included; one
    // exported or given up meanwhile stays out.
    Collection<Record> collection = store.collection<Record>();
    QList<Record> kept;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (inConflict.contains(i))
            continue;
        const std::optional<Record> current = collection.get(records[i].id);
        if (!current || !current->isToSynchronize)
            continue;
        // Sent without its secret, the record would empty it in the cloud: it waits for an import.
        if (!current->missingSecrets.isEmpty()) {
            LogService::warning(DAO::tableName() + QStringLiteral(" sqlId ") +
                                QString::number(current->externalIntId) +
                                QStringLiteral(": not exported, its password or token could not be read"));
            continue;
        }
        kept << *current;
    }
    records = kept;
}

template <class DAO>
QCoro::Task<> TableExport<DAO>::exportTable(Store &store, ApiParam apiParam, Synchronization &entry,
                                            bool isTransaction) {
    QList<Record> records =
        store.collection<Record>().query().equal("isToSynchronize", true).withoutConflicts().find();
    co_await reconcile(store, apiParam, records, entry);
    if (records.isEmpty()) {
        // All of them wait for a choice: the table ends with nothing sent.
        const int index = co_await SynchronizationLDAO::startTable(store, entry, DAO::tableName());
        co_await SynchronizationLDAO::endTable(store, entry, index);
        co_return;
    }
    const auto returned = co_await postList(apiParam, isTransaction, store, records, entry);
    if (!returned)
        throw Failure(QString()); // the table's journal entry tells why
}

template <class DAO>
QCoro::Task<std::optional<QList<typename DAO::Record>>>
TableExport<DAO>::postList(ApiParam apiParam, bool isTransaction, Store &store, QList<Record> records,
                           Synchronization &entry) {
    const int index = co_await SynchronizationLDAO::startTable(store, entry, DAO::tableName());
    const qint64 startMs = monotonicMs();
    QElapsedTimer timer;
    timer.start();
    QString failure;
    try {
        auto posting = DAO::postList(apiParam, isTransaction, records);
        QList<Record> returned = co_await posting;
        co_await applyAnswer(store, std::move(records), returned, startMs, entry, index);
        LogService::info(QStringLiteral("-> ") + QString::number(returned.size()) +
                         QStringLiteral(" updated in ") + ms(timer.elapsed()) + QStringLiteral(" ms"));
        co_return returned;
    } catch (const std::exception &error) {
        // The call's own failures are logged by the access object already; the answer's here.
        failure = dynamic_cast<const Failure *>(&error) ? static_cast<const Failure &>(error).message()
                                                        : InternetService::exceptionErrorMessage(error);
        entry.transientFailure = InternetService::isTransient(error);
    }
    entry.tables[index].errorMessage = failure;
    co_await SynchronizationLDAO::endTable(store, entry, index);
    co_return std::nullopt;
}

template <class DAO>
QCoro::Task<> TableExport<DAO>::applyAnswer(Store &store, QList<Record> sent, QList<Record> returned,
                                            qint64 startMs, Synchronization &entry, int tableIndex) {
    const QString name = QLatin1String(Record::collection);
    LogService::info(QStringLiteral("  -> return ") + QString::number(returned.size()) + QLatin1Char(' ') +
                     name + QStringLiteral(" in ") + ms(monotonicMs() - startMs) + QStringLiteral(" ms"));
    // Answers are matched by position: with more answers than records sent the positions cannot
    // be trusted, so nothing is marked as done.
    if (returned.size() > sent.size())
        throw Failure(
            InternetService::exceptionErrorMessage(QStringLiteral("The cloud answered %1 %2 for %3 sent")
                                                       .arg(returned.size())
                                                       .arg(name)
                                                       .arg(sent.size())));
    // An update's answer carries the SQL id of the record it is for: one for another record says
    // the positions are off just the same.
    for (qsizetype d = 0; d < returned.size(); ++d) {
        const qint64 sentId = sent[d].externalIntId;
        const qint64 answeredId = returned[d].externalIntId;
        if (sentId != 0 && answeredId != 0 && answeredId != sentId)
            throw Failure(InternetService::exceptionErrorMessage(
                QStringLiteral("The cloud answered %1 %2 where %3 was sent")
                    .arg(name)
                    .arg(answeredId)
                    .arg(sentId)));
    }
    Collection<Record> collection = store.collection<Record>();
    for (qsizetype d = 0; d < returned.size(); ++d) {
        const Record &local = sent[d];
        const Record &answer = returned[d];
        const QString key = QString::number(local.id);
        SynchronizationLDAO::updateSync(store, entry, tableIndex);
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
    co_await SynchronizationLDAO::endTable(store, entry, tableIndex);
}

template class TableExport<AdminCompanyDAO>;
template class TableExport<AdminResellerDAO>;
template class TableExport<AdminUserDAO>;
template class TableExport<AdminUserDatabaseDAO>;
template class TableExport<AdminServerDAO>;
template class TableExport<AdminDatabaseDAO>;
template class TableExport<AdminDeviceDAO>;
