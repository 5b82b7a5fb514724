/*
 * Checks that an action bound to a form class looks for its form object when it is called, and
 * that a screen coroutine which throws ends up in the log and, on a shown page, in front of the
 * user. The helper coroutines suspend on a short timer, so what they do afterwards depends on who
 * still owns the form. The form registry is static state shared by the tests, so every test has to
 * start with it empty.
 */
#include "LogCapture.h"
#include "RecordingUiHost.h"
#include "base/Failure.h"
#include "base/TaskWait.h"
#include "generator/GenAction.h"
#include "generator/UiTask.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QtTest>

namespace {
// A definition whose action answers which instance ran it, after a short wait.
class CountingForm : public GenListForm {
public:
    CountingForm() : GenListForm(QStringLiteral("Counting")) {}
    explicit CountingForm(QString tag) : GenListForm(QStringLiteral("Counting")), m_tag(std::move(tag)) {}

    // The tag in the answer tells which instance ran, and the control count shows that the
    // arguments came through the binding.
    QCoro::Task<GenAnswer> act(GenControls controls, ScreenContext) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(5);
        co_await timer;
        // Reached only after the suspension, so this write and the read of m_tag need the instance
        // to be alive when the timer fires.
        ran = true;
        co_return GenAnswer::say(m_tag + QStringLiteral(" with %1 controls").arg(controls.size()));
    }

    bool ran = false;

private:
    QString m_tag = QStringLiteral("fresh");
};

// Has no suspension point, so the task is already complete when the caller gets it.
QCoro::Task<int> finishes() {
    co_return 1;
}

// Kind 0 throws a Failure and any other kind a std::runtime_error, in both cases after the caller
// has got the suspended task back.
QCoro::Task<int> throwsLater(int kind) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
    if (kind == 0)
        throw Failure(QStringLiteral("The cloud refused the company"));
    throw std::runtime_error("index out of range");
}
} // namespace

class TestFormsAction : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, so no row sees forms registered by the
    // one before.
    void cleanup() { GenListForm::clearRegisteredAll(); }

    void boundActionRunsOnTheDefinitionRegisteredAtCallTime_data() {
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("answer");
        QTest::newRow("registered") << QStringList{"first"} << "first with 2 controls";
        QTest::newRow("replaced after binding") << QStringList{"first", "second"} << "second with 2 controls";
        QTest::newRow("none registered: a fresh one") << QStringList{} << "fresh with 2 controls";
    }

    void boundActionRunsOnTheDefinitionRegisteredAtCallTime() {
        QFETCH(QStringList, registered);
        const CountingForm binder(QStringLiteral("binder"));
        const GenValidate action = GenAction::bind(binder, &CountingForm::act);
        // Keeps the newest registered form alive for the check of ran; it stays null in the row
        // that registers nothing.
        std::shared_ptr<CountingForm> last;
        for (const QString &tag : registered) {
            last = std::make_shared<CountingForm>(tag);
            GenListForm::registerForm(last);
        }
        const QString answer =
            waitForTask(action({GenControl::text(QStringLiteral("a")), GenControl::text(QStringLiteral("b"))},
                               std::make_shared<RecordingUiHost>()))
                .message;
        QTEST(answer, "answer");
        if (last)
            QVERIFY(last->ran);
    }

    void boundActionKeepsItsDefinitionWhileItWaits() {
        GenListForm::registerForm(std::make_shared<CountingForm>(QStringLiteral("only")));
        const CountingForm binder;
        // The bound action is a temporary that is gone after this statement, so the suspended task
        // cannot rely on it either.
        auto running = GenAction::bind(binder, &CountingForm::act)({}, nullptr);
        // The registry lets go of the definition while the action is suspended in its wait.
        GenListForm::clearRegisteredAll();
        QCOMPARE(waitForTask(std::move(running)).message, QStringLiteral("only with 0 controls"));
    }

    void failedScreenTaskIsLoggedAndShownOnAShownPage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("failure text") << 0 << true << "The cloud refused the company";
        QTest::newRow("other exception") << 1 << true << "An unexpected error occurred: index out of range";
        QTest::newRow("page closed meanwhile") << 0 << false << "The cloud refused the company";
    }

    void failedScreenTaskIsLoggedAndShownOnAShownPage() {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        QFETCH(QString, message);
        LogCapture log;
        auto host = std::make_shared<RecordingUiHost>();
        host->shown = shown;
        UiTask::start(host, throwsLater(kind));
        // Runs the event loop until the text is logged, which also lets the timer in throwsLater()
        // fire.
        QTRY_VERIFY(log.contains(message));
        QCOMPARE(host->messages, shown ? QStringList{message} : QStringList{});
    }

    void finishedScreenTaskShowsNothing() {
        LogCapture log;
        auto host = std::make_shared<RecordingUiHost>();
        UiTask::start(host, finishes());
        QVERIFY(host->messages.isEmpty());
        QVERIFY(!log.contains(QStringLiteral("screen task failed")));
    }
};

QTEST_GUILESS_MAIN(TestFormsAction)
#include "tst_forms_action.moc"
