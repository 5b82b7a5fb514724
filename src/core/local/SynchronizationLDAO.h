#pragma once

#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>

class Store;
class SynchronizationRunningStream;

// The synchronization journal: one Synchronization entry per import or export run, advanced by
// the engines and the access objects. Store failures are not caught here; they reach the engine.
class SynchronizationLDAO {
public:
    static constexpr qint64 kDefaultWindowSeconds = 60;
    static constexpr qint64 kAnyRunWindowSeconds = 600;

    static Synchronization newImport();
    static Synchronization newExport();

    // By reference: the run that owns `store` and `entry` awaits each of these at once.
    static QCoro::Task<> start(Store &store, Synchronization &entry);
    // A succeeded run without tables and without error leaves no trace: it is deleted.
    static QCoro::Task<> end(Store &store, Synchronization &entry, SynchronizationStatus status);
    // The position of the table named so in `entry.tables`, appended when it is not there yet.
    static QCoro::Task<int> startTable(Store &store, Synchronization &entry, QString tableName);
    static int startTableSync(Store &store, Synchronization &entry, const QString &tableName);
    static QCoro::Task<> endTable(Store &store, Synchronization &entry, int index);
    static constexpr int kProgressStep = 100;

    // Counts one record; the entry is written only on every kProgressStep-th record of the table
    // (updateSync then answers true).
    static QCoro::Task<> update(Store &store, Synchronization &entry, int index);
    static bool updateSync(Store &store, Synchronization &entry, int index);

    static QCoro::Task<> save(Store &store, Synchronization &entry);
    static void saveSync(Store &store, Synchronization &entry);
    static QCoro::Task<> deleteEntry(Store &store, Synchronization &entry);
    static void deleteSync(Store &store, const Synchronization &entry);

    // Through this thread's store.
    static std::optional<Synchronization> getSync(qint64 key);
    static QCoro::Task<QList<Synchronization>> getList(qint64 offset);
    // A run of that type started within the window and not ended. A run whose worker died stops
    // counting once its start leaves the window.
    static QCoro::Task<bool> isSynchronizationRunning(SynchronizationType type,
                                                      qint64 maxDurationSeconds = kDefaultWindowSeconds);
    static bool isSynchronizationRunningSync(SynchronizationType type,
                                             qint64 maxDurationSeconds = kDefaultWindowSeconds);
    static QCoro::Task<bool> isAnySynchronizationRunning();
    static bool isAnySynchronizationRunningSync();
    // A fresh isAnySynchronizationRunning() after every committed change of the journal, on the
    // caller's thread.
    static std::unique_ptr<SynchronizationRunningStream> isAnySynchronizationRunningStream();

    // The run that started last, through this thread's store; none when the journal is empty.
    static std::optional<Synchronization> getLatestSync();
    // What the run is doing now: "import admincompany 300/500" (the table's records done of those
    // announced, "300" while none are announced); "" between tables.
    static QString getProgressText(const Synchronization &entry);
    // Whether this process wrote the entry of that key first (its own run).
    static bool isOwnEntry(const Store &store, qint64 key);
    // Ends as aborted every entry left starting or running by another process, which must be
    // gone: call it only while holding the data directory's RunLock. Answers how many.
    static int abortInterruptedSync(Store &store);

    static QString typeToString(const Synchronization &entry);
    // "starting", "running", "succeeded", "failed", "aborted".
    static QString statusToString(SynchronizationStatus status);
    static QStringList getListText(const Synchronization &entry, bool withErrorMessage = true);
    // A message of the journal as it is shown: stored in English, one of our texts reads in the
    // window's language; the cloud's own text, or one with values in it, reads as stored.
    static QString shownMessage(const QString &stored);
    static QString getText(const Synchronization &entry);
    static QString _elapsedTime(qint64 milliseconds);
    static qsizetype _maxLength(const QStringList &texts);
};
