/*
 * Drives the synchronization screen without a window and compares what it returns with the
 * settings and journal entries written just before. The tests that read settings or runs create a
 * TempStore first, register one UiGenSync, then ask it for controls, cards or a form. The screen
 * answers with tasks, and waitForTask() runs each to its end so that the checks see a finished
 * result. The form registry and the clock are shared state that outlives a test: cleanup() empties
 * the first, and the card test resets the second itself.
 */
#include "LogCapture.h"
#include "TempStore.h"
#include "base/Clock.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "screens/UiGenSync.h"

#include <QTest>

namespace {
// Empties the registry before adding the new screen, so one UiGenSync is registered however often
// a test calls this. The returned pointer shares the object handed to the registry, so a test acts
// on the registered screen itself.
std::shared_ptr<UiGenSync> registered() {
    GenListForm::clearRegisteredAll();
    auto definition = std::make_shared<UiGenSync>();
    GenListForm::registerForm(definition);
    return definition;
}

// Writes a run straight into the journal, with no import taking place. Only a finished status gets
// an end time; for starting and running the end stays as newImport() left it. The entry is
// returned after the save, and the tests use its id to find the run again.
Synchronization saved(Store &store, SynchronizationStatus status, const QString &error = QString()) {
    Synchronization entry = SynchronizationLDAO::newImport();
    entry.status = status;
    entry.errorMessage = error;
    if (status != SynchronizationStatus::starting && status != SynchronizationStatus::running)
        entry.end = DateTime::currentDateTime();
    SynchronizationLDAO::saveSync(store, entry);
    return entry;
}

// Gives one label per control in the same order, empty labels included, so a comparison with the
// result checks the number and the order of the controls as well as their text.
QStringList texts(const GenControls &controls) {
    QStringList labels;
    for (const GenControlPtr &control : controls)
        labels << control->label;
    return labels;
}
} // namespace

// QTest calls the private slots one by one. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending then runs once for each row.
class TestSyncScreen : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after every test function and after each row of a table, also when a check
    // failed, so no registered screen is left for the next one.
    void cleanup() { GenListForm::clearRegisteredAll(); }

    // 30 and 3600 are the ends of the accepted range, and 29 and 3601 lie just outside it; 0 is
    // accepted on its own. The test saves 120 beforehand, so 120 is what must still be read after
    // a text that is refused.
    void frequencyIsSavedOnlyWhenAllowed_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("stored");
        QTest::newRow("every 30 seconds") << "30" << 30;
        QTest::newRow("never") << "0" << 0;
        QTest::newRow("an hour") << "3600" << 3600;
        QTest::newRow("below 30") << "29" << 120;
        QTest::newRow("above an hour") << "3601" << 120;
        QTest::newRow("negative") << "-30" << 120;
        QTest::newRow("not a number") << "abc" << 120;
        QTest::newRow("empty") << "" << 120;
    }
    void frequencyIsSavedOnlyWhenAllowed() {
        QFETCH(QString, chosen);
        QFETCH(int, stored);
        TempStore temp;
        SettingsService::saveSettingSync(QStringLiteral("synchronize_frequency"), 120);
        auto definition = registered();
        const GenControls controls = waitForTask(definition->genListFirstControls());
        const GenControlPtr frequencies = Field::getControl(controls, QStringLiteral("frequencies"));
        QVERIFY(frequencies);
        // The control has to open on the saved setting, before any choice is made.
        QCOMPARE(frequencies->value.toString(), QStringLiteral("120"));
        frequencies->value = chosen;
        // The answer is empty for accepted and refused texts alike, so only the setting read back
        // below tells them apart.
        QCOMPARE(waitForTask(frequencies->validate(controls, nullptr)), GenAnswer{});
        // The default of -1 is in no row, so a setting that is absent fails the comparison instead
        // of passing for a stored value.
        QCOMPARE(SettingsService::getSettingSync(QStringLiteral("synchronize_frequency"), -1).toInt(),
                 stored);
    }

    // With 1 for both settings the frequency is hidden; 9 for the import or 0 for the export
    // brings it into view. The second row shows the frequency while the fix button stays hidden,
    // so the two visibilities are not tied to each other.
    void firstControlsFollowTheSettings_data() {
        QTest::addColumn<int>("importAutomatic");
        QTest::addColumn<int>("exportAutomatic");
        QTest::addColumn<bool>("fixable");
        QTest::addColumn<bool>("frequencyShown");
        QTest::newRow("both automatic") << 1 << 1 << false << false;
        QTest::newRow("import on a frequency") << 9 << 1 << false << true;
        QTest::newRow("export not automatic") << 1 << 0 << true << true;
    }
    void firstControlsFollowTheSettings() {
        QFETCH(int, importAutomatic);
        QFETCH(int, exportAutomatic);
        QFETCH(bool, fixable);
        QFETCH(bool, frequencyShown);
        TempStore temp;
        SettingsService::saveSettingSync(QStringLiteral("synchronize_import_automatic"), importAutomatic);
        SettingsService::saveSettingSync(QStringLiteral("synchronize_export_automatic"), exportAutomatic);
        SettingsService::saveSettingSync(QStringLiteral("synchronization_are_fixable_issues"), fixable);
        // The settings must be saved before this call, since visibility is checked on the controls
        // it returns. The temporary pointer from registered() lives until the end of the
        // statement, thus until the task is done.
        const GenControls controls = waitForTask(registered()->genListFirstControls());
        QCOMPARE(Field::getControl(controls, QStringLiteral("frequencies"))->isVisible, frequencyShown);
        QCOMPARE(Field::getControl(controls, QStringLiteral("fixIssues"))->isVisible, fixable);
        // The two buttons share one row, half the width each.
        const qsizetype exportAt = *Field::getControlIndex(controls, QStringLiteral("exportNow"));
        // The order expected is row, exportNow, importNow, row. The row controls are checked by
        // their place next to the export button, which is why its index is fetched and not just
        // the control.
        QCOMPARE(controls[exportAt - 1]->type, GenControlType::row);
        QCOMPARE(controls[exportAt + 1]->fieldName, QStringLiteral("importNow"));
        QCOMPARE(controls[exportAt + 2]->type, GenControlType::row);
        QCOMPARE(controls[exportAt]->widthPercentage, 50.0);
        QCOMPARE(controls[exportAt + 1]->widthPercentage, 50.0);
        // 1000 is the value that a running synchronization keeps; the timer test below sees it
        // give way to 900 and then 0 when idle.
        QCOMPARE(Field::getControl(controls, QStringLiteral("timer"))->value.toInt(), 1000);
    }

    // Idle, the timer refreshes three times more and then pauses; a run keeps it going.
    void timerRefreshesWhileARunGoesOnThenPauses() {
        TempStore temp;
        LogCapture log;
        auto definition = registered();
        const GenControls controls = waitForTask(definition->genListFirstControls());
        const GenControlPtr timer = Field::getControl(controls, QStringLiteral("timer"));
        const GenAnswer refresh = GenAnswer::read("{CMD:UPDATE_CONTROLS}{CMD:REFRESH}");
        // Each tick gets the same controls, and validate() changes the timer's value in place, so
        // a tick starts from what the one before it left.
        const auto tick = [&] { return waitForTask(timer->validate(controls, nullptr)); };

        // Four ticks are one more than the three that an idle timer is allowed, so this loop shows
        // that ticks during a run do not use up that allowance.
        Synchronization run = saved(temp.store(), SynchronizationStatus::running);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tick(), refresh);
            QCOMPARE(timer->value.toInt(), 1000);
        }
        // The same entry is saved again with a final status and an end time, so from here on the
        // journal holds no run in progress.
        run.status = SynchronizationStatus::succeeded;
        run.end = DateTime::currentDateTime();
        SynchronizationLDAO::saveSync(temp.store(), run);

        QList<int> values;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tick(), refresh);
            values << timer->value.toInt();
        }
        // The fourth idle tick sets 0 but still answers with a refresh, as the loop above checks,
        // so the screen is brought up to date once more as the timer stops.
        QCOMPARE(values, QList<int>({900, 900, 900, 0}));
        QVERIFY(log.contains(QStringLiteral("Refresh timer stop")));

        // Starting again puts 1000 back after the pause. The word passed in also turns up in the
        // log line.
        UiGenSync::_refreshTimer(controls, QStringLiteral("START"));
        QCOMPARE(timer->value.toInt(), 1000);
        QVERIFY(log.contains(QStringLiteral("Refresh timer START")));
    }

    void timerTickWithoutItsControlSaysSo() {
        TempStore temp;
        LogCapture log;
        auto definition = registered();
        // The tick is called directly with an empty list of controls. It must come back with an
        // empty answer, and the log line is the only sign of the problem.
        QCOMPARE(waitForTask(definition->timerTick({}, nullptr)), GenAnswer{});
        QVERIFY(log.contains(
            QStringLiteral("Control timer not found while in the validate of the control timer")));
    }

    void cardsShowTheJournalNewestFirst() {
        TempStore temp;
        // The clock is fixed and moved on by 1,000,000 microseconds, one second, between saves, so
        // the runs are written at 10:00:00, 10:00:01 and 10:00:02 and their order does not hang on
        // the speed of the test.
        Clock::setFixed(DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 3), QTime(10, 0))));
        const Synchronization failed =
            saved(temp.store(), SynchronizationStatus::failed, QStringLiteral("boom"));
        Clock::advanceUsecs(1000000);
        const Synchronization succeeded = saved(temp.store(), SynchronizationStatus::succeeded);
        Clock::advanceUsecs(1000000);
        const Synchronization running = saved(temp.store(), SynchronizationStatus::running);
        Clock::reset();
        auto definition = registered();
        const QList<GenCard> cards =
            waitForTask(definition->genListGetCards({}, QString(), std::nullopt, 0, QString()));
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[0].id, running.id);
        QCOMPARE(cards[1].id, succeeded.id);
        QCOMPARE(cards[2].id, failed.id);
        const GenCard &card = cards[2];
        QCOMPARE(card.columns.size(), 2);
        QCOMPARE(card.columns[0].width, 70);
        QCOMPARE(card.columns[1].width, 30);
        // The left column holds one control per line of the journal's own list text, so a change
        // in getListText() has to show up in the card too.
        QCOMPARE(texts(card.columns[0].controls), SynchronizationLDAO::getListText(failed));
        QCOMPARE(card.columns[0].controls[0]->textStyle, ThemeConstants::textStyleFixedFontSmallBold());
        const GenControlPtr status = card.columns[1].controls[0];
        QCOMPARE(status->label, QStringLiteral("failed"));
        QCOMPARE(status->textAlign, GenTextAlign::right);
        QCOMPARE(status->textStyle->color, kColorRed);
        QCOMPARE(cards[1].columns[1].controls[0]->textStyle->color, GenColor(0xFF4CAF50));
        QCOMPARE(cards[0].columns[1].controls[0]->textStyle->color, GenColor(0xFF2196F3));

        const GenCard one = waitForTask(definition->genListGetCard(succeeded.id, 0));
        QCOMPARE(one.id, succeeded.id);
        const GenCard missing = waitForTask(definition->genListGetCard(999, 0));
        // An unknown id does not make the task fail: the card returned has id 0 and carries the
        // message as its first label.
        QCOMPARE(missing.id, 0);
        QCOMPARE(missing.columns[0].controls[0]->label,
                 QStringLiteral("Synchronization.genListGetCard: colorGrid id 999 not found"));
    }

    // A run that failed with a message of 100,000 characters over 5,000 lines keeps a card of a few
    // lines; its form shows the message whole.
    void hugeTextIsCutInTheCardAndWholeInTheForm() {
        TempStore temp;
        QString huge;
        // Each of the 5000 lines is 21 characters with its line break, and a long piece without
        // any break follows. The text therefore strains both a limit on lines and a limit on
        // length.
        for (int i = 0; i < 5000; ++i)
            huge += QStringLiteral("line %1 ").arg(i, 4, 10, QLatin1Char('0')) +
                    QString(10, QLatin1Char('x')) + u'\n';
        huge += QString(50000, QLatin1Char('y'));
        const Synchronization run = saved(temp.store(), SynchronizationStatus::failed, huge);
        auto definition = registered();
        const GenCard card = waitForTask(definition->genListGetCard(run.id, 0));
        const QStringList lines = texts(card.columns[0].controls);
        // The number of lines alone would not catch one endless line, so the joined length is
        // checked as well. The ellipsis on the last line tells the reader that text was cut.
        QVERIFY(lines.size() <= UiGenSync::kCardLinesMax);
        QVERIFY(lines.join(QString()).size() < 2000);
        QVERIFY(lines.last().endsWith(QStringLiteral("…")));
        QCOMPARE(lines[0], QStringLiteral("import"));

        const GenControls form = waitForTask(definition->genFormGetControls(run.id, 0, QString()));
        // The label is compared with the entire message, so one lost character fails here.
        QCOMPARE(Field::getControl(form, QStringLiteral("sync_error"))->label, huge);
        const GenControlPtr details = Field::getControl(form, QStringLiteral("sync_details"));
        QCOMPARE(details->label, SynchronizationLDAO::getText(run));
        QCOMPARE(details->textStyle, ThemeConstants::textStyleFixedFontSmallBold());
    }

    void formAndDeleteOfUnknownRuns() {
        TempStore temp;
        LogCapture log;
        auto definition = registered();
        // Id 0 stands for no run at all and gives a hint, while 77 is an id that was not saved and
        // gives an error. Both forms consist of that single label.
        GenControls form = waitForTask(definition->genFormGetControls(0, 0, QString()));
        QCOMPARE(texts(form), QStringList{"To add synchronization, use the button in the previous screen."});
        form = waitForTask(definition->genFormGetControls(77, 0, QString()));
        const QString missing =
            QStringLiteral("ERROR genFormGetControls: the synchronization id 77 does not exist");
        QCOMPARE(texts(form), QStringList{missing});
        // The error must also be logged: filter() keeps the lines that contain the message, and at
        // least one has to remain among those starting with ERR:.
        QVERIFY(!log.linesStartingWith(QStringLiteral("ERR:")).filter(missing).isEmpty());

        QCOMPARE(waitForTask(definition->genFormDelete(77)),
                 GenResult::failed(
                     QStringLiteral("ERROR genFormDelete: the synchronization id 77 does not exist")));
        const Synchronization run = saved(temp.store(), SynchronizationStatus::succeeded);
        QCOMPARE(waitForTask(definition->genFormDelete(run.id)).id, 1);
        // The result of the delete is not enough by itself; this lookup shows that the run has
        // left the journal.
        QVERIFY(!SynchronizationLDAO::getSync(run.id));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc file is included
// below because a Q_OBJECT class declared in a .cpp file needs its meta-object code compiled in
// the same place.
QTEST_GUILESS_MAIN(TestSyncScreen)
#include "tst_sync_screen.moc"
