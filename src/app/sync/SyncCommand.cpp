/*
 * Carries out one orvane-sync command and yields its exit code. Import and export take the lock of
 * the data directory, sign in, wait for the background runs, sign in once more if the cloud
 * dropped the session, and end in finish, which judges the journal entries of the command.
 * Journal, status and csv do not sign in: they read the local store, read-only when the lock is
 * held elsewhere. The start time set in run ties the parts together, as it separates this
 * command's journal entries from older ones for both the progress lines and the result.
 */
#include "SyncCommand.h"

#include "SyncReport.h"
#include "base/Clock.h"
#include "base/Failure.h"
#include "generator/CsvExportRun.h"
#include "generator/ListExportRequest.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "screens/RegisterGenListForm.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "store/RunLock.h"
#include "store/StoreError.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"
#include "sync/SyncService.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
constexpr int kProgressIntervalMs = 250;

// Texts printed here come from the cloud too: shown escaped, never sent raw to the terminal.
void printOut(const QString &text) {
    // The newline is written apart from the escaped text. Flushing after each line keeps the
    // output in step with printError on the other stream, and shows progress at once when stdout
    // is a pipe.
    std::fputs(SyncReport::printable(text).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printError(const QString &text) {
    std::fputs(SyncReport::printable(QStringLiteral("orvane-sync: ") + text).toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Unlike printOut, this adds no newline of its own and does not flush, so callers flush once after
// their last entry.
void printEntry(const Synchronization &entry) {
    std::fputs(SyncReport::printable(SyncReport::entryText(entry)).toUtf8().constData(), stdout);
}

// Why a run could not start, for the operator.
QString refusalText(const char *command,
                    LocalStoreImport::Refusal refusal = LocalStoreImport::lastRefusal()) {
    const QString what = QLatin1String(command);
    // The default argument is evaluated at each call, so a caller that names no refusal gets the
    // latest one. There is no default label, which lets the compiler warn when a new Refusal has
    // no case here.
    switch (refusal) {
    case LocalStoreImport::Refusal::otherProcess:
        return QStringLiteral("the ") + what +
               QStringLiteral(" was refused: another process is running an import or export in this data "
                              "directory");
    case LocalStoreImport::Refusal::apiNotReachable:
        return QStringLiteral("the ") + what + QStringLiteral(" was refused: the API is not reachable");
    case LocalStoreImport::Refusal::runningHere:
        return QStringLiteral("the ") + what + QStringLiteral(" was refused: another run is going on");
    case LocalStoreImport::Refusal::signInNeeded:
        return QStringLiteral("the ") + what +
               QStringLiteral(" was refused: the cloud no longer knows the session");
    case LocalStoreImport::Refusal::notEnabled:
    case LocalStoreImport::Refusal::none:
        break;
    }
    return QStringLiteral("the ") + what + QStringLiteral(" was refused (see the log above)");
}

// Sums, over the status lines, the field at index 2 less the field at index 3, counting from 0
// between spaces. A line "a 120 5 2" adds 5 - 2 = 3. A field that is missing or not a number
// counts as 0, so a change to the layout of statusLines would alter this sum without any error.
qint64 flaggedRecords() {
    qint64 flagged = 0;
    const QStringList lines = SyncReport::statusLines(LocalStoreService::get());
    // Records waiting for a choice between two edits are not the export's to send.
    for (const QString &line : lines)
        flagged += line.section(QLatin1Char(' '), 2, 2).toLongLong() -
                   line.section(QLatin1Char(' '), 3, 3).toLongLong();
    return flagged;
}
} // namespace

SyncCommand::SyncCommand(SyncOptions options) : m_options(std::move(options)) {
    // Only the interval is set here. The timer is started by signIn and waitForRuns, so journal,
    // status and csv print no progress.
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        // Left to run: reportProgress catches everything itself.
        [[maybe_unused]] auto report = reportProgress();
    });
}

SyncCommand::~SyncCommand() {
    m_password.fill(QLatin1Char('\0'));
}

// The start time is taken before the command does anything, so that an import begun by the sign-in
// counts as a run of this command. The commands are awaited inside the try block: returning their
// tasks unawaited would let their exceptions pass by this handler. A command that matches none of
// the four names is handled as status.
QCoro::Task<int> SyncCommand::run() {
    m_started = Clock::now();
    try {
        if (m_options.command == QLatin1String("import"))
            co_return co_await importCommand();
        if (m_options.command == QLatin1String("export"))
            co_return co_await exportCommand();
        if (m_options.command == QLatin1String("journal"))
            co_return co_await journalCommand();
        if (m_options.command == QLatin1String("csv"))
            co_return co_await csvCommand();
        co_return statusCommand();
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
    }
    co_return int(SyncExit::runFailed);
}

QCoro::Task<SyncExit> SyncCommand::signIn(const char *command) {
    QString error;
    m_password = readPassword(m_options, &error);
    if (!error.isEmpty()) {
        // The text from readPassword already begins with the program's prefix. It is cut off
        // because printError puts it in front again.
        printError(error.mid(QStringLiteral("orvane-sync: ").size()));
        co_return SyncExit::usage;
    }
    // One owner per data directory, taken before its store is opened: a process that is refused
    // leaves the directory exactly as it found it, and cannot disturb the owner's store.
    m_owner = RunLock::acquire(LocalStoreService::dataDirectory());
    if (!m_owner) {
        printError(refusalText(command, LocalStoreImport::Refusal::otherProcess));
        co_return SyncExit::notStarted;
    }
    m_progressTimer.start(); // the first import of an empty store runs inside the sign-in
    const QString message = co_await SessionService::login(m_options.user, m_password, false);
    if (!message.isEmpty()) {
        printError(QStringLiteral("sign-in failed: ") + message);
        co_return SyncExit::signIn;
    }
    co_return SyncExit::ok;
}

QCoro::Task<SyncExit> SyncCommand::signInAgainIfRefused() {
    using namespace std::chrono_literals;
    // A refusal is told through the event loop: let the last one arrive.
    co_await QCoro::sleepFor(0ms);
    if (!SyncService::instance().waitsForSignIn())
        co_return SyncExit::ok;
    // The flag is never reset, so a command signs in again once at most. This also ends the
    // recursion below: a second refusal stops here instead of looping.
    if (m_signedInAgain) {
        printError(QStringLiteral("the cloud refused the new session too"));
        co_return SyncExit::signIn;
    }
    m_signedInAgain = true;
    printOut(QStringLiteral("The cloud no longer knows the session: signing in again."));
    // Taken before the new sign-in, so that the runs it resumes start at or after this time and
    // finish counts them, while failures from before it are left out of the exit code.
    m_resumed = Clock::now();
    const QString message = co_await SessionService::signInAgain(m_password);
    if (!message.isEmpty()) {
        printError(QStringLiteral("sign-in failed: ") + message);
        co_return SyncExit::signIn;
    }
    // The resumed runs can be refused as well, so they are awaited and the check is made again.
    co_await waitForRuns();
    co_return co_await signInAgainIfRefused();
}

QCoro::Task<int> SyncCommand::importCommand() {
    if (const SyncExit signedIn = co_await signIn("import"); signedIn != SyncExit::ok)
        co_return int(signedIn);
    // The sign-in imports by itself unless it was refused (synchronization switched off, a run
    // going on, the API gone): then the import is asked for explicitly, with force.
    const bool started = BackgroundWorker::runningCount() > 0 || !(co_await runsOfThisCommand()).isEmpty();
    // The journal is asked as well as the worker count because a short import may have ended
    // before the sign-in returned. Without that, the same command would import twice.
    if (!started) {
        const std::optional<Synchronization> entry = co_await LocalStoreImport::importAll(true);
        if (!entry) {
            printError(refusalText("import"));
            co_return int(SyncExit::notStarted);
        }
    }
    co_await waitForRuns();
    if (const SyncExit renewed = co_await signInAgainIfRefused(); renewed != SyncExit::ok)
        co_return int(renewed);
    co_return co_await finish();
}

QCoro::Task<int> SyncCommand::exportCommand() {
    if (const SyncExit signedIn = co_await signIn("export"); signedIn != SyncExit::ok)
        co_return int(signedIn);
    // The sign-in's import would make the export wait 30 seconds for a retry: let it end first.
    co_await waitForRuns();
    if (const SyncExit renewed = co_await signInAgainIfRefused(); renewed != SyncExit::ok)
        co_return int(renewed);
    // Counted before the export, which may change the flags. The number is needed afterwards to
    // tell a refusal from an export that had nothing to send.
    const qint64 flagged = flaggedRecords();
    const std::optional<Synchronization> entry = co_await LocalStoreExport::exportAll(true);
    // No entry with a count of 0 is not a failure: the command goes on, says that there is nothing
    // to export, and takes its exit code from the runs it did have, such as the sign-in's import.
    if (!entry && flagged > 0) {
        // A retry would run without force and after this program has ended: drop it.
        LocalStoreExport::cancelPendingRetry();
        printError(refusalText("export"));
        co_return int(SyncExit::notStarted);
    }
    if (flagged == 0)
        printOut(QStringLiteral("nothing to export"));
    // Covers the export itself and any import it hands over, since waitForRuns looks at the
    // handovers in flight too.
    co_await waitForRuns();
    if (const SyncExit renewed = co_await signInAgainIfRefused(); renewed != SyncExit::ok)
        co_return int(renewed);
    co_return co_await finish();
}

// Open entries are closed only when this process has the lock. Without it, an open entry may be
// the live run of the program that owns the directory.
QCoro::Task<int> SyncCommand::journalCommand() {
    // Runs left open by a program that has ended are shown as what they are: aborted.
    if (openForReading())
        SynchronizationLDAO::abortInterruptedSync(LocalStoreService::get());
    const QList<Synchronization> entries = co_await SynchronizationLDAO::getList(0);
    if (entries.isEmpty())
        printOut(QStringLiteral("The journal is empty."));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            printOut(QString());
        printEntry(entries[i]);
    }
    // The last printEntry may still be in the buffer of stdout.
    std::fflush(stdout);
    co_return int(SyncExit::ok);
}

// The lock is tried first, and a null result means another process has it. Only then is a
// read-only store put in place, before the caller asks LocalStoreService for one. The lock stays
// in m_owner until the command object is destroyed or another acquire replaces it.
bool SyncCommand::openForReading() {
    const QString directory = LocalStoreService::dataDirectory();
    m_owner = RunLock::acquire(directory);
    if (!m_owner)
        LocalStoreService::hold(std::make_shared<Store>(directory, Store::Access::readOnly));
    return m_owner != nullptr;
}

int SyncCommand::statusCommand() {
    // The answer is not needed: status only prints, so it does the same with or without the lock.
    openForReading();
    for (const QString &line : SyncReport::statusLines(LocalStoreService::get()))
        printOut(line);
    return int(SyncExit::ok);
}

// Works in two stages with different exit codes. A Failure while the export is being made, before
// any row is written, is reported as wrong usage. A Failure while the rows are written is a failed
// run.
QCoro::Task<int> SyncCommand::csvCommand() {
    RegisterGenListForm::registerAll();
    openForReading();
    ListExportRequest request;
    request.table = m_options.table;
    request.search = m_options.search;
    request.columns = m_options.columns;
    // Splits at the first "=" only: "name=a=b" gives the field "name" and the value "a=b". A
    // filter without "=" gets an empty value.
    for (const QString &filter : std::as_const(m_options.filters))
        request.filters.append({filter.section(u'=', 0, 0), filter.section(u'=', 1)});
    std::unique_ptr<GenListExport> rows;
    try {
        auto making = makeListExport(request);
        rows = co_await std::move(making);
    } catch (const Failure &refused) {
        printError(refused.message());
        co_return int(SyncExit::usage);
    }
    try {
        if (m_options.out.isEmpty()) {
            // Declared before the run that writes to it, so it outlives that run. No count is
            // printed in this branch, as it would end up among the CSV rows on the same stream.
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                throw Failure(QStringLiteral("cannot write to standard output"));
            CsvExportRun run(std::move(rows), out);
            run.runToEnd();
        } else {
            CsvExportRun run(std::move(rows), m_options.out);
            run.runToEnd();
            printOut(QString::number(run.written()) +
                     (run.written() == 1 ? QStringLiteral(" record written to ")
                                         : QStringLiteral(" records written to ")) +
                     m_options.out);
        }
    } catch (const Failure &failed) {
        printError(failed.message());
        co_return int(SyncExit::runFailed);
    }
    co_return int(SyncExit::ok);
}

QCoro::Task<> SyncCommand::waitForRuns() {
    using namespace std::chrono_literals;
    // Sleeping in short steps hands control back to the event loop, so notifications and this
    // timer still arrive during the wait. A blocking wait would hold them up.
    m_progressTimer.start();
    while (BackgroundWorker::runningCount() > 0 || LocalStoreExport::handoversInFlight() > 0)
        co_await QCoro::sleepFor(50ms);
    // The timer may not have fired since the last change, so one more report is made after it
    // stops.
    m_progressTimer.stop();
    co_await reportProgress();
}

QCoro::Task<QList<Synchronization>> SyncCommand::runsOfThisCommand() {
    QList<Synchronization> runs;
    if (!LocalStoreService::isOpen())
        co_return runs;
    // Only this process's runs: another program's run on the same directory is not this command's.
    Store &store = LocalStoreService::get();
    const QList<Synchronization> latest = co_await SynchronizationLDAO::getList(0);
    // Both tests are needed: the time leaves out earlier runs, and isOwnEntry leaves out those of
    // another process that overlap with this one. Prepending reverses the order of the list to
    // give the oldest first.
    for (const Synchronization &entry : latest)
        if (entry.start >= m_started && SynchronizationLDAO::isOwnEntry(store, entry.id))
            runs.prepend(entry);
    co_return runs;
}

// With no runs the result is ok, as nothing failed.
QCoro::Task<int> SyncCommand::finish() {
    const QList<Synchronization> runs = co_await runsOfThisCommand();
    bool allSucceeded = true;
    for (const Synchronization &entry : runs) {
        printOut(QString());
        printEntry(entry);
        if (entry.status != SynchronizationStatus::succeeded) {
            // Without a second sign-in, any run that did not succeed makes the command fail. After
            // one, only runs started since m_resumed do, but the earlier ones are still printed
            // with their error.
            if (!m_resumed.isValid() || entry.start >= m_resumed)
                allSucceeded = false;
            printError(SyncReport::heading(entry) + (entry.errorMessage.isEmpty()
                                                         ? QString()
                                                         : QStringLiteral(": ") + entry.errorMessage));
        }
    }
    std::fflush(stdout);
    co_return int(allSucceeded ? SyncExit::ok : SyncExit::runFailed);
}

QCoro::Task<> SyncCommand::reportProgress() {
    // The store is closed and reopened during the sign-in: read only what is open.
    if (m_reporting || !LocalStoreService::isOpen())
        co_return;
    // Reading the journal suspends this coroutine, and the timer can fire meanwhile. The flag
    // makes such an overlapping call return at once, so reports do not pile up or print a line
    // twice.
    m_reporting = true;
    try {
        const QList<Synchronization> runs = co_await runsOfThisCommand();
        for (const Synchronization &entry : runs) {
            const QString line = SyncReport::progressLine(entry);
            // The timer fires far more often than the progress text changes, so a line equal to
            // the last one printed is skipped.
            if (!line.isEmpty() && line != m_lastProgress) {
                printOut(line);
                m_lastProgress = line;
            }
        }
    } catch (const std::exception &error) {
        LogService::warning(QStringLiteral("progress: ") + QString::fromUtf8(error.what()));
    }
    // Reached after a caught exception too. If the flag stayed set, each later report would be
    // skipped.
    m_reporting = false;
}
