/*
 * Checks which icon the status widget of a title bar shows, whether it turns and where a click on
 * it leads. For each test, init builds a store, a window and a form page and looks up the widget
 * in that form's title bar. The helpers then write a synchronization run or a log entry, and the
 * tests poll with the QTRY macros until the widget has caught up with the store. cleanup drops the
 * window before the store it works on.
 */
#include "TempStore.h"
#include "UiTestSupport.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "shell/SynchronizationStatusWidget.h"
#include "shell/TitleBar.h"

#include <QtTest>

using Shown = SynchronizationStatusWidget::Shown;

namespace {
// Whether the picture of the widget holds a pixel of about that colour.
bool paints(QWidget *widget, const QColor &colour) {
    // One pixel is enough. Each channel may differ by at most 11, which allows for smoothed edges:
    // for FF9800 a green from 141 to 163 passes. Fainter pixels, with an alpha of 200 or less, do
    // not count.
    const QImage image = uitest::grabImage(widget);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12 && c.alpha() > 200)
                return true;
        }
    return false;
}

// Returns the run so that endRun can save this one again rather than a new one.
Synchronization startRun(Store &store) {
    Synchronization run = SynchronizationLDAO::newImport();
    SynchronizationLDAO::saveSync(store, run);
    return run;
}

void endRun(Store &store, Synchronization &run) {
    run.status = SynchronizationStatus::succeeded;
    run.end = DateTime::currentDateTime();
    SynchronizationLDAO::saveSync(store, run);
}

// The threshold is static and shared, so it is set to Warning to let the entry through whatever
// was set before, and then put back.
void logAt(int level) {
    const int threshold = LogService::logLevel;
    LogService::logLevel = LogService::Warning;
    LogService::logAll(level, LogService::logLevel,
                       QStringLiteral("something to look at, level %1").arg(level));
    LogService::logLevel = threshold;
}
} // namespace

// The indicator of every title bar, driven by real journal and log writes in a temporary store.
class TestSyncIndicator : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_temp = std::make_unique<TempStore>();
        // The store is new for each test, so what was remembered about the previous one must go
        // before the window is built.
        AdminLogLDAO::forgetStoreState();
        GenListForm::registerForm(std::make_shared<ScriptedForm>(QStringLiteral("Sample")));
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(800, 500);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Takes the place of the start page, so the navigator holds one page; the click test
        // counts on that when it expects two.
        m_window->navigator()->pushAndRemoveAll(
            {kRouteGenForm, uitest::formArguments(QStringLiteral("Sample"))});
        QVERIFY(uitest::waitForForm(*m_window));
        m_status = uitest::topForm(*m_window)->titleBar()->findChild<SynchronizationStatusWidget *>();
        QVERIFY(m_status);
    }
    void cleanup() {
        m_window.reset();
        m_temp.reset();
        GenListForm::clearRegisteredAll();
    }

    void turnsWhileARunGoesOn() {
        QCOMPARE(m_status->shown(), Shown::synchronization);
        QVERIFY(!m_status->isTurning());
        QVERIFY(paints(m_status, Qt::white));
        Synchronization run = startRun(m_temp->store());
        QTRY_VERIFY(m_status->isTurning());
        QCOMPARE(m_status->target(), QStringLiteral("Synchronization"));
        endRun(m_temp->store(), run);
        QTRY_VERIFY(!m_status->isTurning());
        QCOMPARE(m_status->shown(), Shown::synchronization);
    }

    // A warning or worse takes the icon's place and stops the turning even while a run goes on;
    // a click opens the log list.
    void warningLevelsColourTheIcon_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("warning") << 4 << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("error") << 5 << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("exception") << 6 << QColor(0x9C, 0x27, 0xB0);
    }
    void warningLevelsColourTheIcon() {
        QFETCH(int, level);
        QFETCH(QColor, colour);
        // This run is not ended in the test, so when the turning stops later, the log entry is the
        // cause.
        startRun(m_temp->store());
        QTRY_VERIFY(m_status->isTurning());
        logAt(level);
        QTRY_COMPARE(m_status->shown(), Shown::warning);
        QCOMPARE(m_status->warningLevel(), level);
        QVERIFY(!m_status->isTurning());
        QVERIFY(paints(m_status, colour));
        QVERIFY(uitest::click(m_status));
        QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
        const RouteSettings &top = m_window->navigator()->top()->settings();
        QCOMPARE(top.name, QString(kRouteGenList));
        QCOMPARE(std::get<GenListArguments>(top.arguments).tableName, QStringLiteral("AdminLog"));
    }

    // On the synchronization screen no synchronization icon, on the log screen no warning icon.
    void hiddenOnItsOwnScreen_data() {
        // Each screen hides just its own icon. A warning still shows on the synchronization
        // screen, while an error on the log screen leaves nothing: the widget does not fall back
        // to the synchronization icon. Level 0 means that no entry is logged.
        QTest::addColumn<bool>("onSynchronization");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("shown");
        QTest::newRow("synchronization screen, idle") << true << 0 << int(Shown::nothing);
        QTest::newRow("synchronization screen, warning") << true << 4 << int(Shown::warning);
        QTest::newRow("log screen, idle") << false << 0 << int(Shown::synchronization);
        QTest::newRow("log screen, error") << false << 5 << int(Shown::nothing);
    }
    void hiddenOnItsOwnScreen() {
        QFETCH(bool, onSynchronization);
        QFETCH(int, level);
        QFETCH(int, shown);
        TitleBar::Inputs inputs;
        inputs.title = QStringLiteral("Own screen");
        inputs.isSynchronization = onSynchronization;
        inputs.isAdminLog = !onSynchronization;
        // A bar on its own, next to the window made by init: status belongs to this bar, m_status
        // to the plain form.
        TitleBar bar(inputs);
        bar.resize(600, 60);
        bar.show();
        auto *status = bar.findChild<SynchronizationStatusWidget *>();
        QVERIFY(status);
        if (level > 0)
            logAt(level);
        QTRY_COMPARE(int(status->shown()), shown);
        startRun(m_temp->store());
        // The plain form's indicator sees the same store and hides nothing, which shows that the
        // difference comes from the screen and not from the data.
        QTRY_COMPARE(int(m_status->shown()), level > 0 ? int(Shown::warning) : int(Shown::synchronization));
        // Nothing shown, nothing turns.
        if (shown == int(Shown::nothing))
            QVERIFY(!status->isTurning());
    }

private:
    // Declared before the window, so that it is also destroyed after it if the members go without
    // cleanup.
    std::unique_ptr<TempStore> m_temp;
    std::unique_ptr<MainPage> m_window;
    // Owned by the form's title bar and looked up again by each init; not valid once cleanup has
    // dropped the window.
    SynchronizationStatusWidget *m_status = nullptr;
};

QTEST_MAIN(TestSyncIndicator)
#include "tst_syncindicator.moc"
