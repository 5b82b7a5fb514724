#include "AdminLogLDAO.h"

#include "SettingsService.h"
#include "store/LocalStoreService.h"
#include "store/StoreNotifier.h"
#include "store/WriteTransaction.h"

#include <QDebug>
#include <QMutex>
#include <atomic>

namespace {
// 0 until a record is stored: there is nothing the user has not seen, and the indicator shows the
// synchronization icon.
std::atomic<int> highestLevel{0};

// The first id of today, per day: entries of earlier days never count as repeats.
QMutex todayMutex;
QDate todayDate;
qint64 todayFirstId = 0;

qint64 firstIdOfToday(Store &store) {
    const DateTime now = DateTime::currentDateTime();
    const QDate today = now.date();
    QMutexLocker locker(&todayMutex);
    if (todayDate != today) {
        const DateTime midnight = DateTime::fromQDateTime(QDateTime(today, QTime(0, 0)));
        auto logs = store.collection<AdminLog>();
        const QList<qint64> ids =
            logs.query().greaterOrEqual("created", midnight).orderBy("id").limit(1).findIds();
        if (!ids.isEmpty()) {
            todayFirstId = ids.first();
        } else {
            // Nothing logged today yet: only entries still to come may be counted on.
            const QList<qint64> last = logs.query().orderBy("id", QueryCore::Descending).limit(1).findIds();
            todayFirstId = last.isEmpty() ? 0 : last.first() + 1;
        }
        todayDate = today;
    }
    return todayFirstId;
}
} // namespace

HighestLevelNotSeenStream::HighestLevelNotSeenStream(QObject *parent) : QObject(parent) {
    auto *watcher = new StoreWatcher(QLatin1String(AdminLog::collection), this);
    connect(watcher, &StoreWatcher::changed, this,
            [this] { emit value(AdminLogLDAO::highestLevelNotSeen()); });
}

QString AdminLogLDAO::saveOrUpdateCountSync(Store &store, AdminLog log) {
    // Finding the repeat and counting it is one step: two threads logging the same message at
    // once must not both count from the same value or both add a new entry.
    WriteTransaction transaction(store);
    const qint64 firstToday = firstIdOfToday(store);
    qint64 lastIdSeen = 0;
    try {
        lastIdSeen =
            SettingsService::getSettingInWorkerSync(store, QStringLiteral("admin_log_last_id_seen"), 0)
                .toLongLong();
    } catch (const std::exception &error) {
        qDebug().noquote() << "AdminLogLDAO.saveOrUpdateCountSync: Error getting lastIdSeen: " +
                                  QString::fromUtf8(error.what()) + QStringLiteral("\n");
    }
    const std::optional<AdminLog> repeated = store.collection<AdminLog>()
                                                 .query()
                                                 .greaterOrEqual("id", std::max(lastIdSeen + 1, firstToday))
                                                 .equal("level", log.level)
                                                 .equal("message", log.message)
                                                 .findFirst();
    if (repeated) {
        const QString modifiedBy = log.modifiedBy;
        log = *repeated;
        log.modified = DateTime::currentDateTime();
        log.modifiedBy = modifiedBy;
        log.isToSynchronize = true;
        log.count += 1;
    }
    justSaveSync(store, log);
    transaction.commit();
    return QString();
}

void AdminLogLDAO::justSaveSync(Store &store, AdminLog &log) {
    int current = highestLevel.load();
    while (log.level > current && !highestLevel.compare_exchange_weak(current, log.level)) {
    }
    store.collection<AdminLog>().put(log);
}

QCoro::Task<int> AdminLogLDAO::getHighestLevelNotSeen() {
    co_return highestLevel.load();
}

int AdminLogLDAO::highestLevelNotSeen() {
    return highestLevel.load();
}

HighestLevelNotSeenStream *AdminLogLDAO::getHighestLevelNotSeenStream(QObject *parent) {
    return new HighestLevelNotSeenStream(parent);
}

void AdminLogLDAO::forgetStoreState() {
    QMutexLocker locker(&todayMutex);
    todayDate = QDate();
    // Nothing of this store is unseen by this session yet: the indicator shows the synchronization
    // icon (-1 would hide it until the first stored entry).
    highestLevel = 0;
}
