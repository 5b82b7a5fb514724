/*
 * Runs the synchronization screen: it starts exports and imports by hand and shows the journal as
 * cards and as a report. exportNow and importNow start a run and, through afterRunStarted, set the
 * timer control going; each timerTick then refreshes the screen and winds the timer down once no
 * run is active. watchedImport carries the id of an import from the button to the tick that sees
 * it end, and tickCount counts idle ticks, so both must outlive the single actions. The list is
 * read in pages whose cursor has to agree with the sort order of the query.
 */
#include "UiGenSync.h"

#include "GenListForms.h"
#include "ListPaging.h"
#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenAction.h"
#include "generator/GenAnswer.h"
#include "generator/Maps.h"
#include "generator/UiHost.h"
#include "generator/UiTools.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

namespace {
constexpr int kPageSize = 20;
constexpr ChoiceKey kFrequencies{"frequencies"};
constexpr FlagKey kFixIssues{"fixIssues"};
constexpr MarkKey kTimer{"timer"};
// The timer's value is also its state: 1000 while a run is expected or going on, 900 after a tick
// has found none, 0 when paused. The two running values must differ, because timerTick recognizes
// the first idle tick by the 1000.
constexpr int kTimerRunning = 1000;
constexpr int kTimerRunningAfterIdle = 900;

// An action that has changed the timer needs updateControls for the new value to show, and refresh
// to bring the list up to date.
GenAnswer refreshCommands() {
    return GenAnswer{QString(), {GenCommandKind::updateControls, GenCommandKind::refresh}};
}

GenColor statusColor(SynchronizationStatus status) {
    switch (status) {
    case SynchronizationStatus::succeeded:
        return 0xFF4CAF50;
    case SynchronizationStatus::failed:
        return kColorRed;
    case SynchronizationStatus::aborted:
        return kColorBlack;
    // A starting and a running synchronization share this colour.
    default:
        return 0xFF2196F3;
    }
}

// The state of a run as the card shows it; the journal and orvane-sync keep statusToString's words.
QString shownStatus(SynchronizationStatus status) {
    switch (status) {
    case SynchronizationStatus::starting:
        return TS::l(QStringLiteral("starting"));
    case SynchronizationStatus::running:
        return TS::l(QStringLiteral("running"));
    case SynchronizationStatus::succeeded:
        return TS::l(QStringLiteral("succeeded"));
    case SynchronizationStatus::failed:
        return TS::l(QStringLiteral("failed"));
    case SynchronizationStatus::aborted:
        return TS::l(QStringLiteral("aborted"));
    }
    // Reached only by a value that has none of the names above. The switch has no default, so a
    // compiler that checks enum switches can point out a status added later.
    return TS::l(QStringLiteral("unknown"));
}

// A card stays a card: a text of thousands of characters or lines is cut, with an ellipsis.
QStringList cutForCard(const QStringList &lines) {
    QStringList cut;
    qsizetype total = 0;
    for (const QString &text : lines) {
        // One text may hold several lines, and each counts towards the limit. An empty text still
        // takes up one line.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // The test comes before a line is added, so exactly 12 lines pass without an ellipsis
            // and the 13th triggers it. The character limit is 4 * 300 = 1200, and the last line
            // added may run past it. On the first line both counts are 0, so cut.last() is never
            // called on an empty list.
            if (cut.size() == UiGenSync::kCardLinesMax || total >= UiGenSync::kCardTextMax * 4) {
                cut.last() += QStringLiteral("…");
                return cut;
            }
            const QString shown = line.size() > UiGenSync::kCardTextMax
                                      ? line.left(UiGenSync::kCardTextMax) + QStringLiteral("…")
                                      : line;
            // Counts what is shown, not what was there: a line of 5000 characters adds 301, the
            // ellipsis included.
            total += shown.size();
            cut << shown;
        }
    }
    return cut;
}
} // namespace

UiGenSync::UiGenSync() : GenListForm(QString(GenListForms::synchronization)) {
    hasSearch = false;
    // Runs are neither added nor edited in the form, which is a report; genFormGetControls answers
    // id 0 with a hint to the buttons. Deleting stays possible through genFormDelete.
    canAdd = false;
    canDelete = true;
    canSave = false;
    maxWidth = 1000;
}

QCoro::Task<QString> UiGenSync::genListGetTitle(qint64, QString) {
    co_return TS::l(QStringLiteral("Synchronization"));
}

QCoro::Task<QString> UiGenSync::genFormGetTitle(qint64, qint64, QString) {
    co_return TS::l(QStringLiteral("Synchronization"));
}

QCoro::Task<GenControls> UiGenSync::genListFirstControls() {
    GenControls controls;
    // Going through a number gives a clean dropdown key: a setting that is absent or is no number
    // becomes "0", a value that saveFrequency accepts too.
    const QString frequency =
        QString::number(SettingsService::getSettingSync(QStringLiteral("synchronize_frequency"), 0).toInt());
    // The choice is saved as soon as it is made, by saveFrequency, since this screen has no save
    // of its own.
    auto frequencies =
        GenControl::dropdown(Maps::frequencies(), kFrequencies, frequency,
                             TS::l(QStringLiteral("Frequency of the automatic synchronization")),
                             {.dropdownDisplayControl = GenDropdownDisplay::name,
                              .dropdownDisplayList = GenDropdownDisplay::name,
                              .validate = GenAction::bind(*this, &UiGenSync::saveFrequency)});
    // The fallbacks differ on purpose of the test: with neither setting stored, import reads 9 and
    // export 1, so the result is false and the frequency is shown.
    const bool bothAutomatic =
        SettingsService::getSettingSync(QStringLiteral("synchronize_import_automatic"), 9).toInt() == 1 &&
        SettingsService::getSettingSync(QStringLiteral("synchronize_export_automatic"), 1).toInt() == 1;
    // Hidden rather than left out, so the control stays in the set that the actions receive.
    frequencies->isVisible = !bothAutomatic;
    controls << frequencies;

    // This row and the one after the import button enclose the two buttons of 50 percent each.
    controls << GenControl::row();
    auto exporting = GenControl::buttonFunction(
        TS::l(QStringLiteral("Export now")), GenAction::bind(*this, &UiGenSync::exportNow),
        {.fieldName = QStringLiteral("exportNow"), .widthPercentage = 50});
    exporting->buttonStyle = ButtonStyles::mainStyles();
    controls << exporting;
    controls << GenControl::buttonFunction(TS::l(QStringLiteral("Import now")),
                                           GenAction::bind(*this, &UiGenSync::importNow),
                                           {.fieldName = QStringLiteral("importNow"), .widthPercentage = 50});
    controls << GenControl::row();

    auto fixIssues = GenControl::switchBox(kFixIssues, false, TS::l(QStringLiteral("Fix issues")));
    // The switch starts off, so while it is hidden exportNow reads false and leaves the fix
    // setting alone.
    fixIssues->isVisible =
        SettingsService::getSettingSync(QStringLiteral("synchronization_are_fixable_issues"), false).toBool();
    controls << fixIssues;

    // _refreshTimer and timerTick find this control by kTimer; without it a started run would not
    // refresh the list.
    controls << GenControl::timer(GenAction::bind(*this, &UiGenSync::timerTick));
    co_return controls;
}

QCoro::Task<GenAnswer> UiGenSync::saveFrequency(GenControls controls, ScreenContext) {
    const QString text = Field::dropdownGet(controls, kFrequencies);
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // Takes 0 or 30 to 3600 seconds. "30" is saved; "29", "3601" and "abc" are dropped without a
    // message and the stored setting stays as it was.
    if (!text.isEmpty() && ok && (seconds == 0 || (seconds >= 30 && seconds <= 3600))) {
        auto saving = SettingsService::saveSetting(QStringLiteral("synchronize_frequency"), seconds);
        co_await saving;
    }
    co_return GenAnswer{};
}

GenAnswer UiGenSync::afterRunStarted(const GenControls &controls, bool started) {
    // No run came about, so the timer keeps its state and nothing is refreshed.
    if (!started)
        return {};
    _refreshTimer(controls, QStringLiteral("start"));
    return refreshCommands();
}

QCoro::Task<GenAnswer> UiGenSync::exportNow(GenControls controls, ScreenContext context) {
    if (Field::booleanGet(controls, kFixIssues)) {
        // Awaited before the export begins, so that the setting is in place by then. Only true is
        // written here; with the switch off the setting keeps its value.
        auto saving = SettingsService::saveSetting(QStringLiteral("synchronization_fix_issues"), true);
        co_await saving;
    }
    auto exporting = LocalStoreExport::exportAll(true);
    const std::optional<Synchronization> run = co_await exporting;
    // With nothing to send the export hands over to an import at once.
    if (run && run->type == SynchronizationType::import) {
        // The screen may have been left while the export was awaited, hence both tests before the
        // toast.
        if (context && context->isShown())
            context->toast(TS::l(QStringLiteral("Nothing to export.")));
        // The user pressed export, but the import that took over is watched like one started by
        // importNow.
        watchedImport = run->id;
    }
    co_return afterRunStarted(controls, run.has_value());
}

QCoro::Task<GenAnswer> UiGenSync::importNow(GenControls controls, ScreenContext) {
    auto importing = LocalStoreImport::importAll(true);
    const std::optional<Synchronization> run = co_await importing;
    if (run)
        watchedImport = run->id;
    co_return afterRunStarted(controls, run.has_value());
}

void UiGenSync::reportNothingImported(const ScreenContext &context) {
    // While any run is going on, the watched id is kept and a later tick asks again; 0 means that
    // nothing is watched.
    if (watchedImport == 0 || SynchronizationLDAO::isAnySynchronizationRunningSync())
        return;
    // A run that brought nothing leaves no entry in the journal: say so, or the button seems dead.
    const bool empty = !SynchronizationLDAO::getSync(watchedImport);
    // Cleared before the toast is decided, so an import is reported at most once, even if the
    // screen is not shown at that moment.
    watchedImport = 0;
    if (empty && context && context->isShown())
        context->toast(TS::l(QStringLiteral("Nothing new in the cloud.")));
}

void UiGenSync::_refreshTimer(const GenControls &controls, const QString &word) {
    const GenControlPtr timer = Field::getControl(controls, kTimer);
    if (!timer)
        return;
    const bool start = word.compare(QStringLiteral("start"), Qt::CaseInsensitive) == 0;
    // The controls are const, but they hold pointers, so this changes the timer the screen is
    // using. The caller still has to answer with refreshCommands.
    timer->value = start ? kTimerRunning : 0;
    LogService::info(QStringLiteral("Refresh timer ") + word);
}

QCoro::Task<GenAnswer> UiGenSync::timerTick(GenControls controls, ScreenContext context) {
    // Comes before the search for the timer, so a missing control does not suppress the report.
    reportNothingImported(context);
    const GenControlPtr timer = Field::getControl(controls, kTimer);
    if (!timer) {
        LogService::error(
            QStringLiteral("Control timer not found while in the validate of the control timer"));
        co_return GenAnswer{};
    }
    // Winds down over four idle ticks: the first turns 1000 into 900 and sets the count to 0, the
    // second and third find 0 and 1 and raise it, the fourth finds 2 and stops the timer. The list
    // is thus refreshed a few more times after the end of a run. A run that starts in between only
    // suspends the count.
    if (!SynchronizationLDAO::isAnySynchronizationRunningSync()) {
        if (timer->value.toInt() == kTimerRunning) {
            tickCount = 0;
            timer->value = kTimerRunningAfterIdle;
        } else if (tickCount++ >= 2) {
            _refreshTimer(controls, QStringLiteral("stop"));
        }
    }
    // Sent on the stopping tick too, so that the 0 reaches the timer and the list shows the final
    // state.
    co_return refreshCommands();
}

GenCard UiGenSync::card(const Synchronization &entry) {
    GenControls lines;
    for (const QString &line : cutForCard(SynchronizationLDAO::getListText(entry)))
        lines << Field::textControl(line, QString(), ThemeConstants::textStyleFixedFontSmallBold());
    GenTextStyle statusStyle{statusColor(entry.status), 16, 300};
    auto status = GenControl::text(shownStatus(entry.status),
                                   {.textAlign = GenTextAlign::right, .textStyle = statusStyle});
    status->maxLines = 1;
    // The row id given to the card is the key that getSync expects when a card is reloaded, opened
    // or deleted.
    return GenCard({GenCardColumn::variableWidth(lines, 70), GenCardColumn::variableWidth({status}, 30)},
                   entry.id);
}

QCoro::Task<QList<GenCard>> UiGenSync::genListGetCards(GenControls, QString,
                                                       std::optional<GenListCursor> after, qint64, QString) {
    // Newest start first; runs that started in the same microsecond, newest row first.
    Query<Synchronization> query = LocalStoreService::get().collection<Synchronization>().query();
    // Continues behind the last card by its start and row id instead of by an offset, so runs
    // added at the top meanwhile neither shift nor repeat the rows. Field and direction must
    // mirror the orderBy below.
    if (after)
        query.after("start", QueryCore::Descending, false, ListPaging::storeKey(*after), after->rowId);
    // The id settles the order of runs with the same start; without it a page boundary between
    // them could skip or repeat one.
    query.orderBy("start", QueryCore::Descending).orderBy("id", QueryCore::Descending).limit(kPageSize);
    QList<GenCard> cards;
    for (const Synchronization &entry : query.find()) {
        GenCard made = card(entry);
        // The cursor keeps the start in microseconds, because a rounded value could skip or repeat
        // runs close together. A run without a valid start gets an empty value instead of a false
        // date.
        made.cursor = ListPaging::cursor(
            entry.start.isValid() ? StoreValue(entry.start.toUsecsSinceEpoch()) : StoreValue(), entry.id);
        cards << made;
    }
    co_return cards;
}

QCoro::Task<GenCard> UiGenSync::genListGetCard(qint64 objectId, qint64) {
    const std::optional<Synchronization> entry = SynchronizationLDAO::getSync(objectId);
    // The run may be gone since the list was read; the caller then gets an error card in its
    // place.
    if (!entry)
        co_return getErrorCard(name + QStringLiteral(".genListGetCard: colorGrid id ") +
                               QString::number(objectId) + QStringLiteral(" not found"));
    co_return card(*entry);
}

QCoro::Task<GenControls> UiGenSync::genFormGetControls(qint64 objectId, qint64, QString) {
    // Id 0 stands for a new record, which this screen does not create.
    if (objectId == 0)
        co_return UiTools::genFormError(
            TS::l(QStringLiteral("To add synchronization, use the button in the previous screen.")));
    const std::optional<Synchronization> entry = SynchronizationLDAO::getSync(objectId);
    if (!entry) {
        const QString missing = QStringLiteral("ERROR genFormGetControls: the synchronization id ") +
                                QString::number(objectId) + QStringLiteral(" does not exist");
        LogService::error(missing);
        co_return UiTools::genFormError(missing);
    }
    GenControls controls;
    // The report leaves out why the run failed; the whole message stands above it.
    if (!entry->errorMessage.isEmpty()) {
        GenTextStyle red;
        red.color = kColorRed;
        controls << Field::textControl(SynchronizationLDAO::shownMessage(entry->errorMessage),
                                       QStringLiteral("sync_error"), red);
    }
    auto details = Field::textControl(SynchronizationLDAO::getText(*entry), QStringLiteral("sync_details"),
                                      ThemeConstants::textStyleFixedFontSmallBold());
    details->maxLength = 100;
    controls << details;
    co_return controls;
}

QCoro::Task<GenResult> UiGenSync::genFormDelete(qint64 objectId) {
    // deleteSync takes the entry itself, so it is loaded first; an unknown id is logged and
    // returned as a failure.
    const std::optional<Synchronization> entry = SynchronizationLDAO::getSync(objectId);
    if (!entry) {
        const QString missing = QStringLiteral("ERROR genFormDelete: the synchronization id ") +
                                QString::number(objectId) + QStringLiteral(" does not exist");
        LogService::error(missing);
        co_return GenResult::failed(missing);
    }
    SynchronizationLDAO::deleteSync(LocalStoreService::get(), *entry);
    co_return GenResult{1, {}};
}
