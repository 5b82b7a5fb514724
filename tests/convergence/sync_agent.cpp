// One simulated administrator of the convergence test: its own data directory and session (the
// session is process-wide, so one process per administrator), driven line by line on standard
// input by tst_convergence. It edits records as a save does (read, change a field, stamp, mark
// for export, store, start an export) and runs the real engines; the event loop keeps running
// between commands, so background runs, their hand-overs and retries go on as in the window.
// Each command gets one JSON line on standard output.

#include "base/DateTime.h"
#include "local/LogService.h"
#include "model/AdminCompany.h"
#include "model/AdminServer.h"
#include "session/AutoSynchronization.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "store/RecordMerge.h"
#include "store/SyncState.h"
#include "sync/BackgroundWorker.h"
#include "sync/ExportRetry.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"
#include "sync/RunDetached.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

QString agentName;

void printLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const QString line = DateTime::currentDateTime().toQDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) +
                         agentName + QLatin1Char(' ') + qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

void answer(const QJsonObject &reply) {
    std::fputs(QJsonDocument(reply).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

template <class R> bool setField(R &record, const QString &name, const QString &value) {
    const FieldDescriptor<R> *field = findField<R>(name.toLatin1().constData());
    if (!field)
        return false;
    bool set = false;
    std::visit(
        [&](auto member) {
            using Member = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<Member, QString> || std::is_same_v<Member, std::optional<QString>>) {
                record.*member = value;
                set = true;
            } else if constexpr (std::is_same_v<Member, bool>) {
                record.*member = value == QLatin1String("true");
                set = true;
            }
        },
        field->member);
    return set;
}

// What a save does to the record: the user's stamp and the mark of an edit waiting for export.
void stamp(AdminRecord &record) {
    record.modified = DateTime::currentDateTime();
    record.modifiedBy = SessionService::userId();
    record.isToSynchronize = true;
}

// Read and written in one write transaction, as the store is meant to be edited: nothing another
// thread commits in between is written over.
template <class R> QString edit(qint64 sqlId, const QString &field, const QString &value) {
    Store &store = LocalStoreService::get();
    WriteTransaction transaction(store);
    std::optional<R> found = store.collection<R>().query().equal("externalIntId", sqlId).findFirst();
    if (!found)
        return QStringLiteral("missing");
    if (!setField(*found, field, value))
        return QStringLiteral("no such field");
    stamp(*found);
    store.collection<R>().put(*found);
    transaction.commit();
    return {};
}

// The choice of the record's form ("Keep mine", "Take the cloud's") for one field in conflict.
template <class R> QString choose(qint64 sqlId, const QString &field, bool takeCloud) {
    Store &store = LocalStoreService::get();
    bool nothingWaits = false;
    {
        WriteTransaction transaction(store);
        std::optional<R> found = store.collection<R>().query().equal("externalIntId", sqlId).findFirst();
        const auto conflict = found ? SyncState::conflict<R>(store.connection(), found->id) : std::nullopt;
        if (!conflict || !conflict->fields.contains(field))
            return QStringLiteral("no conflict");
        R record = *found;
        if (takeCloud)
            if (const FieldDescriptor<R> *descriptor = findField<R>(field.toLatin1().constData()))
                RecordMerge::copyField(*descriptor, conflict->cloud, record);
        stamp(record);
        SyncState::Row state = *SyncState::read(store.connection(), R::collection, record.id);
        state.conflictFields.removeAll(field);
        if (state.conflictFields.isEmpty())
            state.cloud.clear();
        store.collection<R>().put(record);
        SyncState::write(store.connection(), R::collection, record.id, state);
        transaction.commit();
        nothingWaits = state.conflictFields.isEmpty();
    }
    if (nothingWaits)
        runDetached(LocalStoreExport::exportAll());
    return {};
}

template <class R> void addConflicts(Store &store, QJsonArray &conflicts, qint64 &flagged) {
    const QList<R> edited = store.collection<R>().query().equal("isToSynchronize", true).find();
    flagged += edited.size();
    for (const R &record : edited)
        if (const auto conflict = SyncState::conflict<R>(store.connection(), record.id))
            for (const QString &field : conflict->fields)
                conflicts.append(QString(QLatin1String(R::collection) + QLatin1Char(':') +
                                         QString::number(record.externalIntId) + QLatin1Char(':') + field));
}

// Every record of the collection as the cloud's JSON, the local marks beside it.
template <class R> QJsonArray dump(Store &store) {
    QJsonArray records;
    for (const R &record : store.collection<R>().query().find()) {
        QJsonObject object = QJsonDocument::fromJson(record.toJson().toJson()).object();
        object.insert(QStringLiteral("_flagged"), record.isToSynchronize);
        records.append(object);
    }
    return records;
}

// Rows sharing one SQL id (the store's unique index should make this impossible).
template <class R> qint64 doubledSqlIds(Store &store) {
    SqlRow row(store.connection().prepare("SELECT COUNT(*) FROM (SELECT \"externalIntId\" FROM \"" +
                                          QByteArray(R::collection) +
                                          "\" WHERE \"externalIntId\" > 0 GROUP BY \"externalIntId\" "
                                          "HAVING COUNT(*) > 1)"));
    StatementScope scope(row.statement());
    return row.step() ? row.integer(0) : 0;
}

bool isCompanyTable(const QString &table) {
    return table == QLatin1String("admincompany");
}

QCoro::Task<bool> waitIdle() {
    for (int waited = 0; waited < 120000; waited += 20) {
        if (BackgroundWorker::runningCount() == 0 && LocalStoreExport::handoversInFlight() == 0)
            co_return true;
        co_await QCoro::sleepFor(20ms);
    }
    co_return false;
}

QCoro::Task<QJsonObject> handle(QString line) {
    const QStringList words = line.split(QLatin1Char(' '));
    const QString command = words.value(0);
    QJsonObject reply;
    QString error;
    if (command == QLatin1String("signin")) {
        const QString message = co_await SessionService::login(words.value(1), words.value(2), false);
        if (message.isEmpty())
            AutoSynchronization::instance().start(); // as the window does after a sign-in
        error = message;
    } else if (command == QLatin1String("save") || command == QLatin1String("delete")) {
        const QString table = words.value(1);
        const qint64 sqlId = words.value(2).toLongLong();
        const QString field = command == QLatin1String("delete") ? QStringLiteral("deleted") : words.value(3);
        const QString value = command == QLatin1String("delete") ? QStringLiteral("true") : words.value(4);
        error = isCompanyTable(table) ? edit<AdminCompany>(sqlId, field, value)
                                      : edit<AdminServer>(sqlId, field, value);
        if (error.isEmpty())
            runDetached(LocalStoreExport::exportAll()); // as a save does
    } else if (command == QLatin1String("choose")) {
        const QString table = words.value(1);
        const qint64 sqlId = words.value(2).toLongLong();
        const bool takeCloud = words.value(4) == QLatin1String("take");
        error = isCompanyTable(table) ? choose<AdminCompany>(sqlId, words.value(3), takeCloud)
                                      : choose<AdminServer>(sqlId, words.value(3), takeCloud);
    } else if (command == QLatin1String("export")) {
        runDetached(LocalStoreExport::exportAll(true)); // "Export now"
    } else if (command == QLatin1String("import")) {
        runDetached(LocalStoreImport::importAll(true)); // "Import now"
    } else if (command == QLatin1String("auto")) {
        reply.insert(QStringLiteral("started"), AutoSynchronization::instance().tick());
    } else if (command == QLatin1String("idle")) {
        if (!co_await waitIdle())
            error = QStringLiteral("runs still going on after 120 s");
    } else if (command == QLatin1String("settle")) {
        // From here on only the driver starts runs.
        AutoSynchronization::instance().stop();
        LocalStoreExport::cancelPendingRetry();
        if (!co_await waitIdle())
            error = QStringLiteral("runs still going on after 120 s");
    } else if (command == QLatin1String("sync")) {
        // An export followed by an import, each to its end.
        auto exporting = LocalStoreExport::exportAll(true);
        co_await exporting;
        LocalStoreExport::cancelPendingRetry();
        if (co_await waitIdle()) {
            auto importing = LocalStoreImport::importAll(true);
            co_await importing;
            LocalStoreExport::cancelPendingRetry();
        }
        if (!co_await waitIdle())
            error = QStringLiteral("runs still going on after 120 s");
    } else if (command == QLatin1String("dump")) {
        Store &store = LocalStoreService::get();
        reply.insert(QStringLiteral("admincompany"), dump<AdminCompany>(store));
        reply.insert(QStringLiteral("adminserver"), dump<AdminServer>(store));
        reply.insert(QStringLiteral("doubled"),
                     doubledSqlIds<AdminCompany>(store) + doubledSqlIds<AdminServer>(store));
    } else if (command == QLatin1String("quit")) {
        co_await SessionService::logout();
        BackgroundWorker::waitForAll();
        QCoreApplication::quit();
    } else {
        error = QStringLiteral("unknown command");
    }
    if (!error.isEmpty())
        reply.insert(QStringLiteral("error"), error);
    if (LocalStoreService::isOpen()) {
        QJsonArray conflicts;
        qint64 flagged = 0;
        try {
            Store &store = LocalStoreService::get();
            addConflicts<AdminCompany>(store, conflicts, flagged);
            addConflicts<AdminServer>(store, conflicts, flagged);
        } catch (const std::exception &failure) {
            reply.insert(QStringLiteral("storeError"), QString::fromUtf8(failure.what()));
        }
        reply.insert(QStringLiteral("conflicts"), conflicts);
        reply.insert(QStringLiteral("flagged"), flagged);
    }
    co_return reply;
}

QStringList pending;
bool draining = false;

QCoro::Task<> drain() {
    draining = true;
    while (!pending.isEmpty()) {
        const QString line = pending.takeFirst();
        QJsonObject reply;
        try {
            auto handling = handle(line);
            reply = co_await handling;
        } catch (const std::exception &failure) {
            reply.insert(QStringLiteral("error"), QString::fromUtf8(failure.what()));
        }
        answer(reply);
    }
    draining = false;
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const char *name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 ? arguments.value(at + 1) : QString();
    };
    agentName = option("--name");
    qInstallMessageHandler(printLogLine);
    LocalStoreService::setDataDirectory(option("--data-dir"));
    SessionService::setBaseUrl(option("--api-url"));
    // Verbose lines of the engines go to standard error, for the story of a failed seed.
    LogService::logLevelConsole = LogService::Verbose;

    QByteArray input;
    QSocketNotifier reader(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&reader, &QSocketNotifier::activated, &app, [&input, &reader] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // The driver went away: leave as a killed window would, runs and all.
            reader.setEnabled(false);
            ::_exit(0);
        }
        input.append(buffer, got);
        qsizetype end = 0;
        while ((end = input.indexOf('\n')) >= 0) {
            pending << QString::fromUtf8(input.left(end));
            input.remove(0, end + 1);
        }
        if (!draining && !pending.isEmpty())
            runDetached(drain());
    });
    return app.exec();
}
