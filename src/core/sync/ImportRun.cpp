/*
 * Brings cloud tables into the store, one after the other in the listed order, and remembers per
 * table where the next import starts. listTables reads the saved positions, getSyncInfo adds the
 * cloud's counts and announces the tables in the entry, and importFiles imports them and saves the
 * new positions. The settings carry the state between runs: loadAgainLostSecrets sets the
 * initial-import flags that maxDurationSeconds and getSyncInfo read, so it has to come before them
 * to count in the same run.
 */
#include "ImportRun.h"

#include "SyncRun.h"
#include "TableImport.h"
#include "base/TS.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "cloud/TableLastSyncDAO.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/Store.h"

namespace {
// The collection name matches a table to the store's list of lost secrets; the table name matches
// it to the cloud's answers and builds its settings keys.
template <class DAO> TableToImport tableOf(bool importFirst) {
    TableToImport table;
    table.importFirst = importFirst;
    table.collection = DAO::Record::collection;
    table.importFunction = &TableImport<DAO>::importInStore;
    table.tableLastSync.tableName = DAO::tableName();
    return table;
}

// Each table is in exactly one of the two groups: both flags select the whole list, neither
// selects nothing.
bool isSelected(const TableToImport &table, bool withFirst, bool withOthers) {
    return (withFirst && table.importFirst) || (withOthers && !table.importFirst);
}
} // namespace

QList<TableToImport> ImportRun::listTables(Store &store, bool isInitial) {
    // Only the resellers are waited for at the first sign-in: the companies come first in the
    // background, where a large customer base no longer keeps the administrator on the login
    // screen; their lists fill as the pages arrive.
    QList<TableToImport> tables{
        tableOf<AdminResellerDAO>(true),      tableOf<AdminCompanyDAO>(false),
        tableOf<AdminServerDAO>(false),       tableOf<AdminUserDAO>(false),
        tableOf<AdminUserDatabaseDAO>(false), tableOf<AdminDatabaseDAO>(false),
        tableOf<AdminDeviceDAO>(false),       tableOf<AdminDatabaseTokenDAO>(false),
        tableOf<AdminStatisticsDAO>(false),
    };
    for (TableToImport &table : tables) {
        TableLastSync &position = table.tableLastSync;
        position.isUpdatedOnly = !isInitial;
        // An initial run leaves the position at its defaults; otherwise a table without saved
        // settings starts from a default-constructed date and version 0.
        if (!isInitial) {
            const QString name = position.tableName;
            position.lastUpdate =
                SettingsService::getSettingInWorkerSync(store, BaseDAO::keyLastModDate(name), QVariant())
                    .value<DateTime>();
            position.changeTrackingVersion =
                SettingsService::getSettingInWorkerSync(store, BaseDAO::keyLastChangeTrackingVersion(name), 0)
                    .toLongLong();
        }
    }
    return tables;
}

// One background table still flagged for its initial import is enough to change the window for the
// whole run; tables imported first are passed over, whatever their flag.
qint64 ImportRun::maxDurationSeconds(Store &store, const QList<TableToImport> &tables) {
    for (const TableToImport &table : tables) {
        if (table.importFirst)
            continue;
        const QString key = BaseDAO::keyIsInitialImport(table.tableLastSync.tableName);
        if (SettingsService::getSettingInWorkerSync(store, key, false).toBool())
            return SynchronizationLDAO::kAnyRunWindowSeconds;
    }
    return SynchronizationLDAO::kDefaultWindowSeconds;
}

void ImportRun::loadAgainLostSecrets(Store &store, const QList<TableToImport> &tables) {
    const QStringList collections = store.collectionsToLoadAgain();
    if (collections.isEmpty())
        return;
    // Their records went with the key (the store kept only edits): the table is loaded whole.
    for (const TableToImport &table : tables)
        if (collections.contains(QLatin1String(table.collection)))
            SettingsService::saveSettingInWorkerSync(
                store, BaseDAO::keyIsInitialImport(table.tableLastSync.tableName), true);
    // Comes after the flags are saved: if saving one throws, the store has not yet been told that
    // the reload is arranged.
    store.loadedAgain();
    // Told here, whoever opened the store first: the user learns why these tables come again.
    LogService::warning(TS::l(QStringLiteral("The key of the stored passwords, connection strings and "
                                             "tokens was not found: they are loaded again from the cloud")) +
                        QStringLiteral(" (") + collections.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

QCoro::Task<> ImportRun::getSyncInfo(QList<TableToImport> &tables, bool withFirst, bool withOthers,
                                     bool isInitial, Store &store, ApiParam apiParam,
                                     Synchronization &entry) {
    QList<TableLastSync> wanted;
    for (const TableToImport &table : std::as_const(tables))
        if (isSelected(table, withFirst, withOthers))
            wanted.append(table.tableLastSync);
    const QList<TableLastSync> answers = co_await TableLastSyncDAO::getList(wanted, apiParam);
    for (const TableLastSync &answer : answers) {
        // Answers are matched by name, not by position in the list, so their order does not
        // matter; a table without an answer keeps the count it had.
        for (TableToImport &table : tables) {
            if (table.tableLastSync.tableName != answer.tableName)
                continue;
            table.tableLastSync.count = answer.count;
            table.tableLastSync.maxSqlId = answer.maxSqlId;
            if (!table.importFirst)
                table.isInitialImport =
                    isInitial || SettingsService::getSettingInWorkerSync(
                                     store, BaseDAO::keyIsInitialImport(answer.tableName), false)
                                     .toBool();
            // An empty answer is announced only for an initial import. importFiles skips tables by
            // the same test, so the entry names the tables that run: count 0 with the flag set is
            // announced with 0 and still imported.
            if (answer.count == 0 && !table.isInitialImport)
                continue;
            SyncTable announced;
            announced.tableName = answer.tableName;
            announced.countToSync = answer.count;
            entry.tables.append(announced);
        }
    }
}

// The store, the tables and the entry are references held across every co_await, so the caller
// must keep them alive until the task ends. An exception in the import is turned into the entry's
// error message instead of reaching the caller.
QCoro::Task<> ImportRun::importFiles(Store &store, ApiParam apiParam, bool withFirst, bool withOthers,
                                     bool isInitial, QList<TableToImport> &tables, Synchronization &entry) {
    try {
        co_await getSyncInfo(tables, withFirst, withOthers, isInitial, store, apiParam, entry);
        co_await SynchronizationLDAO::start(store, entry);
        // Read before the first table is imported: a change made in the cloud while the import
        // runs has a higher version and comes with the next run. Read afterwards, the saved
        // version could step over it.
        const qint64 version = co_await TableLastSyncDAO::getChangeTrackingCurrentVersion(apiParam);
        LogService::info(QStringLiteral("**** change tracking current version ") + QString::number(version));
        for (TableToImport &table : tables) {
            const TableLastSync &position = table.tableLastSync;
            if (!isSelected(table, withFirst, withOthers) || (position.count == 0 && !table.isInitialImport))
                continue;
            std::optional<LastModification> lastModification;
            // Depends on the run, not on the table: one flagged for its initial import in an
            // ordinary run still gets its saved position here.
            if (!isInitial)
                lastModification = LastModification{position.changeTrackingVersion, position.lastUpdate};
            const DateTime date = co_await table.importFunction(store, apiParam, entry, position.maxSqlId,
                                                                lastModification, position.filter);
            const QString name = position.tableName;
            const QString versionKey = BaseDAO::keyLastChangeTrackingVersion(name);
            if (!table.isInitialImport && date.isValid()) {
                // One millisecond past the newest record received: the next "[Modified] >" starts there.
                const DateTime next = date.addUsecs(1000);
                // The saved date never moves back. With 10:00:00.124 saved and a newest record of
                // 10:00:00.123, next is 10:00:00.124 again, so only the version is saved.
                if (position.lastUpdate.isValid() && next <= position.lastUpdate) {
                    SettingsService::saveSettingInWorkerSync(store, versionKey, version);
                    continue;
                }
                SettingsService::saveSettingInWorkerSync(store, BaseDAO::keyLastModDate(name),
                                                         QVariant::fromValue(next));
            }
            // Saved after each table, so a failure in a later one keeps the progress of those
            // already done, while the failed table starts again from its old position. An initial
            // import, or one that returned no valid date, saves only the version.
            SettingsService::saveSettingInWorkerSync(store, versionKey, version);
        }
        co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::succeeded);
        co_return;
    } catch (const std::exception &error) {
        recordFailure(entry, InternetService::exceptionErrorMessage(error));
    }
    // Outside the handler because co_await is not allowed in a catch block; a successful run has
    // already left through co_return.
    co_await SyncRun::endFailedQuietly(store, entry);
}

// A text given is used as it is. With an empty one, the first table that has an error lends its
// message to the entry and keeps only a general "error", so the detail is not shown twice; if no
// table has one, the entry's message stays empty.
void ImportRun::recordFailure(Synchronization &entry, const QString &text) {
    entry.errorMessage = text;
    if (!text.isEmpty())
        return;
    for (SyncTable &table : entry.tables) {
        if (!table.errorMessage.isEmpty()) {
            entry.errorMessage = table.errorMessage;
            table.errorMessage = TS::l(QStringLiteral("error"));
            return;
        }
    }
}
