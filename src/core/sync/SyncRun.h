#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <exception>
#include <functional>
#include <memory>

class RunLock;
class Store;

// One synchronization run (an import or an export) and everything it owns: a copy of the API
// parameters with their limits and the log level of the thread that started it, its journal
// entry (saved, status starting, before the run starts), this process's share of the data
// directory's lock, and, once its worker runs, its own store connection. Nothing of it is shared
// with another thread: the worker changes only its own copies. The run ends its entry as failed
// when its body throws, and lets go of the lock when it is over.
class SyncRun {
public:
    // The run's work, in its worker. `run` outlives the body: the worker awaits it to its end.
    using Body = std::function<QCoro::Task<>(SyncRun &run)>;
    // Says in the entry why the body failed, before the entry is ended as failed.
    using Failed = std::function<void(SyncRun &run, const std::exception &error)>;

    SyncRun(QString name, ApiParam apiParam, Synchronization entry, std::shared_ptr<RunLock> lease = nullptr);
    ~SyncRun();
    SyncRun(const SyncRun &) = delete;
    SyncRun &operator=(const SyncRun &) = delete;

    const QString &name() const { return m_name; }
    ApiParam &apiParam() { return m_apiParam; }
    Synchronization &entry() { return m_entry; }
    // The run's own connection; only inside the body.
    Store &store();

    // Starts the run in a worker of its own and leaves it.
    static void spawn(std::shared_ptr<SyncRun> run, Body body, Failed failed);
    // Starts the run in a worker; the future finishes once the worker has ended, and the run's
    // entry then says how it ended.
    static QFuture<void> runInWorker(std::shared_ptr<SyncRun> run, Body body, Failed failed);

    // Ends the entry as failed; a store that cannot even record that is only logged.
    static QCoro::Task<> endFailedQuietly(Store &store, Synchronization &entry);

private:
    static QCoro::Task<> execute(std::shared_ptr<SyncRun> run, Body body, Failed failed);

    QString m_name;
    ApiParam m_apiParam;
    Synchronization m_entry;
    int m_logLevel;
    std::shared_ptr<RunLock> m_lease;
    std::shared_ptr<Store> m_store;
};
