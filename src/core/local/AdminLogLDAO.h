#pragma once

#include "model/AdminLog.h"

#include <QCoro/QCoroTask>
#include <QObject>

class Store;

// Yields the highest log level not seen after every change of the AdminLog collection.
class HighestLevelNotSeenStream : public QObject {
    Q_OBJECT
public:
    explicit HighestLevelNotSeenStream(QObject *parent = nullptr);

signals:
    void value(int level);
};

// Stores the application's log entries and counts repeats.
class AdminLogLDAO {
public:
    // Stores a new entry, or counts it on an entry of today with the same level and message that
    // the user has not seen yet (after the setting "admin_log_last_id_seen"). Answers "".
    static QString saveOrUpdateCountSync(Store &store, AdminLog log);
    static void justSaveSync(Store &store, AdminLog &log);

    // The highest level stored since start; 0 before anything was stored.
    static QCoro::Task<int> getHighestLevelNotSeen();
    static int highestLevelNotSeen();
    static HighestLevelNotSeenStream *getHighestLevelNotSeenStream(QObject *parent = nullptr);

    // Forgets what was learnt about the open store (its first id of today, its highest level):
    // after the store was cleared or another one opened.
    static void forgetStoreState();
};
