/*
 * Keeps the journal of synchronization runs and turns its entries into text for people. A run goes
 * through newImport() or newExport(), start(), then startTable(), update() for its records and
 * endTable() for each table, and finally end(). The caller's entry is the working copy that these
 * steps change and save; full writes go through saveSync(), while regular progress writes a few
 * fields. Entries created by this process are remembered under a mutex, so that cleaning up
 * interrupted runs passes over them. The coroutines do their work without suspending.
 */
#include "SynchronizationLDAO.h"

#include "SynchronizationRunningStream.h"
#include "base/ConvertDateTime.h"
#include "base/TS.h"
#include "store/Collection.h"
#include "store/LocalStoreService.h"

#include <QMutex>
#include <QSet>

namespace {
// The entries this process created, by data directory and key.
QMutex ownMutex;
// The directory is part of the identity because keys are only distinct within one store: two
// stores may both hold an entry 1.
QSet<QPair<QString, qint64>> ownEntries;

// Fills an entry in memory only; the journal shows nothing of the run until a later step saves it.
Synchronization newEntry(SynchronizationType type) {
    Synchronization entry;
    entry.type = type;
    entry.status = SynchronizationStatus::starting;
    entry.start = DateTime::currentDateTime();
    entry.lastUpdate = entry.start;
    return entry;
}

// What a step of progress changes in an entry: written alone, the rest of the entry and its
// index stay as they are.
const QList<const FieldDescriptor<Synchronization> *> &progressFields() {
    // The descriptors are looked up once, on first use. A change to any other field, such as the
    // error message, reaches the store with the next full save.
    static const QList<const FieldDescriptor<Synchronization> *> fields{
        findField<Synchronization>("countSynced"), findField<Synchronization>("lastUpdate"),
        findField<Synchronization>("tables")};
    return fields;
}

// The kind of a run as a person reads it; the journal's and orvane-sync's words stay typeToString's.
QString shownType(const Synchronization &entry) {
    return entry.type == SynchronizationType::import ? TS::l(QStringLiteral("import"))
                                                     : TS::l(QStringLiteral("export"));
}

// Ends in a space so that pieces can be joined as they are: 1 with "hour" and "hours" gives "1
// hour ", 2 gives "2 hours " where the lookup leaves English.
QString unit(qint64 count, const char *one, const char *many) {
    return QString::number(count) + QLatin1Char(' ') + TS::l(QLatin1String(count == 1 ? one : many)) +
           QLatin1Char(' ');
}
} // namespace

Synchronization SynchronizationLDAO::newImport() {
    return newEntry(SynchronizationType::import);
}

Synchronization SynchronizationLDAO::newExport() {
    return newEntry(SynchronizationType::export_);
}

QCoro::Task<> SynchronizationLDAO::start(Store &store, Synchronization &entry) {
    // Replaces the time set when the entry was made, so that waiting between creation and start
    // does not count as part of the run.
    entry.start = DateTime::currentDateTime();
    entry.status = SynchronizationStatus::running;
    saveSync(store, entry);
    co_return;
}

QCoro::Task<> SynchronizationLDAO::end(Store &store, Synchronization &entry, SynchronizationStatus status) {
    entry.end = DateTime::currentDateTime();
    entry.status = status;
    // A successful run that touched no table and has no message leaves no trace in the journal.
    // Failed and aborted runs are kept even when they are empty.
    if (status == SynchronizationStatus::succeeded && entry.tables.isEmpty() && entry.errorMessage.isEmpty())
        deleteSync(store, entry);
    else
        saveSync(store, entry);
    co_return;
}

QCoro::Task<int> SynchronizationLDAO::startTable(Store &store, Synchronization &entry, QString tableName) {
    co_return startTableSync(store, entry, tableName);
}

int SynchronizationLDAO::startTableSync(Store &store, Synchronization &entry, const QString &tableName) {
    entry.synchronizingTable = tableName;
    qsizetype index = 0;
    // A table started again in the same run reuses its row, so its count carries on instead of a
    // second row appearing under the same name.
    while (index < entry.tables.size() && entry.tables[index].tableName != tableName)
        ++index;
    if (index == entry.tables.size()) {
        SyncTable table;
        table.tableName = tableName;
        entry.tables.append(table);
    }
    entry.tables[index].start = DateTime::currentDateTime();
    saveSync(store, entry);
    // endTable() and update() use this position without checking it, so rows must not be removed
    // or reordered while the run goes on.
    return int(index);
}

QCoro::Task<> SynchronizationLDAO::endTable(Store &store, Synchronization &entry, int index) {
    // With no current table, getProgressText() answers an empty text until the next table starts.
    entry.synchronizingTable.clear();
    SyncTable &table = entry.tables[index];
    table.done = true;
    table.end = DateTime::currentDateTime();
    saveSync(store, entry);
    co_return;
}

QCoro::Task<> SynchronizationLDAO::update(Store &store, Synchronization &entry, int index) {
    updateSync(store, entry, index);
    co_return;
}

// Counts one record and answers whether the progress was written to the store on this call.
bool SynchronizationLDAO::updateSync(Store &store, Synchronization &entry, int index) {
    SyncTable &table = entry.tables[index];
    ++entry.countSynced;
    ++table.countSynced;
    // Writing for each record would be costly, so only each kProgressStep-th record of a table is
    // saved. The step follows the table's own count, not the run's total; what remains after the
    // last full step is saved by endTable().
    if (table.countSynced % kProgressStep != 0)
        return false;
    entry.lastUpdate = DateTime::currentDateTime();
    // An entry that was never saved has no stored record to update in part, and putFields() may
    // also answer false; in both cases the whole entry is written instead.
    if (entry.id == kNewKey || !store.collection<Synchronization>().putFields(entry, progressFields()))
        saveSync(store, entry);
    return true;
}

QCoro::Task<> SynchronizationLDAO::save(Store &store, Synchronization &entry) {
    saveSync(store, entry);
    co_return;
}

void SynchronizationLDAO::saveSync(Store &store, Synchronization &entry) {
    entry.lastUpdate = DateTime::currentDateTime();
    // The journal is kept in English: a failure met on the window's thread may come translated.
    entry.errorMessage = TS::english(entry.errorMessage);
    for (SyncTable &table : entry.tables)
        table.errorMessage = TS::english(table.errorMessage);
    // Has to be read before put(), which gives a new entry its key; afterwards a new entry could
    // not be told from an old one.
    const bool created = entry.id == kNewKey;
    store.collection<Synchronization>().put(entry);
    if (created) {
        // Only entries first saved here are added. Saving an entry that another process created,
        // as abortInterruptedSync() does, does not make it an own entry.
        QMutexLocker locker(&ownMutex);
        ownEntries.insert({store.directory(), entry.id});
    }
}

bool SynchronizationLDAO::isOwnEntry(const Store &store, qint64 key) {
    QMutexLocker locker(&ownMutex);
    return ownEntries.contains({store.directory(), key});
}

// Closes unfinished entries that other processes left behind and answers how many there were.
// Status alone cannot tell a dead run from a live one in another process, so the caller must first
// make sure that no other process is synchronizing this directory, which is what holding RunLock
// establishes.
int SynchronizationLDAO::abortInterruptedSync(Store &store) {
    // Asks for a range of status values, so starting and running must stay neighbours in the enum;
    // a finished status placed between them would be aborted too.
    QList<Synchronization> left =
        store.collection<Synchronization>()
            .query()
            .between("status", SynchronizationStatus::starting, SynchronizationStatus::running)
            .find();
    int aborted = 0;
    for (Synchronization &entry : left) {
        // A run of this very process may still be going on and will write its own end.
        if (isOwnEntry(store, entry.id))
            continue;
        entry.status = SynchronizationStatus::aborted;
        entry.end = DateTime::currentDateTime();
        entry.synchronizingTable.clear();
        // The journal keeps English, whichever language the window that took the lock shows.
        entry.errorMessage =
            TS::key(QStringLiteral("The run was interrupted: the program running it has ended."));
        saveSync(store, entry);
        ++aborted;
    }
    return aborted;
}

QCoro::Task<> SynchronizationLDAO::deleteEntry(Store &store, Synchronization &entry) {
    deleteSync(store, entry);
    co_return;
}

void SynchronizationLDAO::deleteSync(Store &store, const Synchronization &entry) {
    // An entry that was never saved has nothing to remove, as when a run ends without having
    // reached the store.
    if (entry.id != kNewKey)
        store.collection<Synchronization>().remove(entry.id);
}

std::optional<Synchronization> SynchronizationLDAO::getSync(qint64 key) {
    return LocalStoreService::get().collection<Synchronization>().get(key);
}

// Answers one page of at most 20 entries, newest start first: offset 0 gives the first page,
// offset 20 the second.
QCoro::Task<QList<Synchronization>> SynchronizationLDAO::getList(qint64 offset) {
    co_return LocalStoreService::get()
        .collection<Synchronization>()
        .query()
        .orderBy("start", QueryCore::Descending)
        .offset(offset)
        .limit(20)
        .find();
}

std::optional<Synchronization> SynchronizationLDAO::getLatestSync() {
    const QList<Synchronization> latest = LocalStoreService::get()
                                              .collection<Synchronization>()
                                              .query()
                                              .orderBy("start", QueryCore::Descending)
                                              .limit(1)
                                              .find();
    return latest.isEmpty() ? std::nullopt : std::optional<Synchronization>(latest.first());
}

QString SynchronizationLDAO::getProgressText(const Synchronization &entry) {
    if (entry.synchronizingTable.isEmpty())
        return {};
    for (const SyncTable &table : entry.tables) {
        if (table.tableName != entry.synchronizingTable)
            continue;
        // The total appears only when it is known: 40 of 200 records gives "40/200", while a total
        // of 0 gives just "40".
        QString count = QString::number(table.countSynced);
        if (table.countToSync > 0)
            count += QLatin1Char('/') + QString::number(table.countToSync);
        // A sentence per kind: the table's name and the count go where the language puts them.
        return (entry.type == SynchronizationType::import ? TS::l(QStringLiteral("import %1 %2"))
                                                          : TS::l(QStringLiteral("export %1 %2")))
            .arg(table.tableName, count);
    }
    return {};
}

// Counts only runs that started within the last maxDurationSeconds. An entry left unfinished by a
// crash thus stops blocking after a while: with 3600, one that started 61 minutes ago is ignored.
// A live run that lasts longer than the window is ignored as well, so the limit must exceed the
// longest run expected.
bool SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType type, qint64 maxDurationSeconds) {
    const DateTime since = DateTime::currentDateTime().addSecs(-maxDurationSeconds);
    return LocalStoreService::get()
               .collection<Synchronization>()
               .query()
               .greater("start", since)
               .equal("type", type)
               .between("status", SynchronizationStatus::starting, SynchronizationStatus::running)
               .count() > 0;
}

QCoro::Task<bool> SynchronizationLDAO::isSynchronizationRunning(SynchronizationType type,
                                                                qint64 maxDurationSeconds) {
    co_return isSynchronizationRunningSync(type, maxDurationSeconds);
}

bool SynchronizationLDAO::isAnySynchronizationRunningSync() {
    // The second query is made only when no export is found.
    return isSynchronizationRunningSync(SynchronizationType::export_, kAnyRunWindowSeconds) ||
           isSynchronizationRunningSync(SynchronizationType::import, kAnyRunWindowSeconds);
}

QCoro::Task<bool> SynchronizationLDAO::isAnySynchronizationRunning() {
    co_return isAnySynchronizationRunningSync();
}

std::unique_ptr<SynchronizationRunningStream> SynchronizationLDAO::isAnySynchronizationRunningStream() {
    return std::make_unique<SynchronizationRunningStream>();
}

QString SynchronizationLDAO::typeToString(const Synchronization &entry) {
    switch (entry.type) {
    case SynchronizationType::import:
        return QStringLiteral("import");
    case SynchronizationType::export_:
        return QStringLiteral("export");
    }
    // Reached only by a value outside the enum, such as a number read from a damaged record.
    return QStringLiteral("unknown");
}

QString SynchronizationLDAO::statusToString(SynchronizationStatus status) {
    switch (status) {
    case SynchronizationStatus::starting:
        return QStringLiteral("starting");
    case SynchronizationStatus::running:
        return QStringLiteral("running");
    case SynchronizationStatus::succeeded:
        return QStringLiteral("succeeded");
    case SynchronizationStatus::failed:
        return QStringLiteral("failed");
    case SynchronizationStatus::aborted:
        return QStringLiteral("aborted");
    }
    return QStringLiteral("unknown");
}

QStringList SynchronizationLDAO::getListText(const Synchronization &entry, bool withErrorMessage) {
    const QString started = ConvertDateTime::elapsedTime(entry.start);
    const QString updated = ConvertDateTime::elapsedTime(entry.end.isValid() ? entry.end : entry.lastUpdate);
    // Microseconds become milliseconds here. The duration runs up to the last update, which the
    // save in end() sets right after the end time.
    const QString duration =
        _elapsedTime((entry.lastUpdate.toUsecsSinceEpoch() - entry.start.toUsecsSinceEpoch()) / 1000);
    const QString records = entry.countToSync < 1 ? QString::number(entry.countSynced)
                                                  : QString::number(entry.countSynced) + QLatin1Char('/') +
                                                        QString::number(entry.countToSync);

    QStringList lines{shownType(entry)};
    if (withErrorMessage && !entry.errorMessage.isEmpty())
        lines << shownMessage(entry.errorMessage) << QString();

    const QString tablesLabel = TS::l(QStringLiteral("Tables"));
    const QString recordsLabel = TS::l(QStringLiteral("Records"));
    const QString conflictsLabel = TS::l(QStringLiteral("Conflicts"));
    const QString startedLabel = TS::l(QStringLiteral("Started"));
    const bool ended = entry.end.isValid();
    const QString lastLabel = ended ? TS::l(QStringLiteral("Duration")) : TS::l(QStringLiteral("Updated"));
    qsizetype conflicts = 0;
    for (const SyncTable &table : entry.tables)
        conflicts += table.conflicts.size();
    // The conflicts label joins only when its line will be shown, so that it does not widen the
    // column for nothing.
    QStringList labels{tablesLabel, recordsLabel, startedLabel, lastLabel};
    if (conflicts > 0)
        labels << conflictsLabel;
    // Measured on the looked-up labels, because their lengths differ by language.
    const qsizetype width = _maxLength(labels);
    // Looked up as a whole, so that French puts its no-break space before the colon.
    const QString labelled = TS::l(QStringLiteral("%1: %2"));
    // Pads the label before the colon so that the values line up: with "Duration" as the longest
    // label, "Tables" gets two spaces and the line reads "Tables  : 3" in English.
    const auto line = [width, &labelled](const QString &label, const QString &value) -> QString {
        return labelled.arg(label.leftJustified(width), value);
    };
    lines << line(tablesLabel, QString::number(entry.tables.size())) << line(recordsLabel, records);
    // Records edited here and in the cloud: the journal names them in the run's report.
    if (conflicts > 0)
        lines << line(conflictsLabel, QString::number(conflicts));
    lines << line(startedLabel, started) << line(lastLabel, ended ? duration : updated);
    return lines;
}

QString SynchronizationLDAO::shownMessage(const QString &stored) {
    // TS::key would cut a text of the cloud at a "^" or a diaeresis: such a text is never ours.
    return TS::key(stored) == stored ? TS::l(stored) : stored;
}

QString SynchronizationLDAO::getText(const Synchronization &entry) {
    QString text;
    // Leaves out the message of the run as a whole; messages of single tables follow under their
    // rows.
    for (const QString &line : getListText(entry, false))
        text += line + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += TS::l(QStringLiteral("Table")).leftJustified(8) + QLatin1Char(' ') +
            TS::l(QStringLiteral("Records")).rightJustified(11) + QStringLiteral(" \n");
    text += QStringLiteral("--------------------\n");
    for (const SyncTable &table : entry.tables) {
        QString count = QString::number(table.countSynced);
        if (table.countToSync > 0)
            count += QLatin1Char('/') + QString::number(table.countToSync);
        // No mark means that the table has not ended; "V" means that it ended without a message,
        // "X" that it ended with one.
        const QString mark = !table.done                    ? QString()
                             : table.errorMessage.isEmpty() ? QStringLiteral("V")
                                                            : QStringLiteral("X");
        // Both paddings only fill up and never cut: a table name longer than 8 characters is shown
        // whole and pushes its count to the right.
        text += table.tableName.leftJustified(8) + QLatin1Char(' ') + count.rightJustified(11) +
                QLatin1Char(' ') + mark + QLatin1Char('\n');
        for (const QString &conflict : table.conflicts)
            text += TS::l(QStringLiteral("Conflict: %1")).arg(conflict) + QLatin1Char('\n');
        if (!table.errorMessage.isEmpty())
            text += QLatin1Char('\n') + shownMessage(table.errorMessage) + QLatin1Char('\n');
    }
    return text;
}

// Gives less detail the longer the time: seconds are dropped from one hour on, and milliseconds
// from one minute on. So 3725000 gives "1 hour 2 minutes " without its 5 seconds, and 1345 gives
// "1 second 345 ms" in English.
QString SynchronizationLDAO::_elapsedTime(qint64 milliseconds) {
    // The start can lie after the last update when the clock was set back during the run; no
    // duration is shown then.
    if (milliseconds < 0)
        return {};
    const qint64 hours = milliseconds / 3600000;
    const qint64 minutes = (milliseconds / 60000) % 60;
    const qint64 seconds = (milliseconds / 1000) % 60;
    QString text;
    if (hours >= 1)
        text += unit(hours, "hour", "hours");
    if (minutes > 0)
        text += unit(minutes, "minute", "minutes");
    if (hours == 0 && seconds > 0)
        text += unit(seconds, "second", "secondes");
    if (hours != 0 || minutes != 0)
        return text;
    // Below one minute the rest is added even when it is zero, so 0 gives "0 ms" and not an empty
    // text.
    return text + QString::number(milliseconds % 1000) + QStringLiteral(" ms");
}

qsizetype SynchronizationLDAO::_maxLength(const QStringList &texts) {
    // An empty list gives 0, which pads nothing.
    qsizetype length = 0;
    for (const QString &text : texts)
        length = std::max(length, text.size());
    return length;
}
