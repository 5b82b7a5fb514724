#pragma once

#include "generator/GenListForm.h"
#include "model/Synchronization.h"

// The synchronization screen: the journal's runs newest first, with the frequency of the automatic
// synchronization, "Export now" / "Import now", the "Fix issues" switch and a timer that refreshes
// the list while a run is going on. Opening a run shows its report.
class UiGenSync : public GenListForm {
public:
    UiGenSync();

    QCoro::Task<GenControls> genListFirstControls() override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText,
                                                std::optional<GenListCursor> after, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId) override;
    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<GenResult> genFormDelete(qint64 objectId) override;

    // The actions of the first controls, on the current controls.
    QCoro::Task<GenAnswer> saveFrequency(GenControls controls, ScreenContext context);
    QCoro::Task<GenAnswer> exportNow(GenControls controls, ScreenContext context);
    QCoro::Task<GenAnswer> importNow(GenControls controls, ScreenContext context);
    QCoro::Task<GenAnswer> timerTick(GenControls controls, ScreenContext context);

    // "start" (any case) sets the timer running (1000), anything else pauses it (0).
    static void _refreshTimer(const GenControls &controls, const QString &word);

    // The longest a journal text runs in a card; the run's form shows it whole.
    static constexpr qsizetype kCardTextMax = 300;
    static constexpr int kCardLinesMax = 12;

    int tickCount = 0;
    // The import started by a button, until the timer has seen it end.
    qint64 watchedImport = 0;

private:
    static GenCard card(const Synchronization &entry);
    GenAnswer afterRunStarted(const GenControls &controls, bool started);
    // Once the watched import has ended: a toast when it found nothing to bring.
    void reportNothingImported(const ScreenContext &context);
};
