// How long the user-interface thread stays blocked while it signs in to an empty store: a
// timer on that thread, ticking every few milliseconds, records its worst lateness during the
// sign-in (which imports the tables needed first) and during the rest of the import in the
// background, as orvane-admin's login screen runs them. Also prints this process's resident
// memory once the import is over.
//
// With --window it is orvane-admin itself: the main window on the login screen (offscreen), the
// credentials typed into the form and its button pressed, the same probe on the window's thread;
// once the import is over and the window has idled for a few seconds it prints the resident
// memory of the whole window.
//
// With --slow-events it also lists every event the signing-in thread took longer than 10 ms to
// handle during the sign-in, with the thread's own processor time in it: an event whose processor
// time is near its length is the thread's own work, one far below it waited (for a lock, or for
// a core).
//
//   build/bench/signin_bench [--companies=N] [--window] [--slow-events]
//   N seeded companies (default 100000)
#include "BenchCloud.h"
#include "base/TaskWait.h"
#include "controls/Button.h"
#include "controls/ControlView.h"
#include "form/ControlsColumn.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenFormPage.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {
constexpr int kTickMs = 5;

// The worst delay of a repeating timer beyond its interval, since the last reset.
class LatenessProbe {
public:
    LatenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last - qint64(kTickMs) * 1000000);
            m_last = now;
        });
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    double worstMs() const { return double(m_worst) / 1e6; }
    void reset() {
        m_worst = 0;
        m_last = m_clock.nsecsElapsed();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times each event handled outside any other on the thread that made it; keeps those over 10 ms.
class EventTimer : public QObject {
public:
    struct Slow {
        QByteArray receiver;
        int type;
        double wallMs;
        double cpuMs;
    };
    bool enabled = false;   // --slow-events
    bool recording = false; // during the sign-in
    std::vector<Slow> slow;

    static bool notify(QObject *receiver, QEvent *event, const std::function<bool()> &handle) {
        EventTimer *self = s_instance;
        if (!self || !self->enabled || !self->recording || self->m_depth > 0 ||
            receiver->thread() != self->thread())
            return handle();
        ++self->m_depth;
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuNs();
        const QByteArray name =
            QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8();
        const int type = event->type();
        const bool handled = handle();
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        if (wallMs >= 10)
            self->slow.push_back({name, type, wallMs, double(threadCpuNs() - cpu) / 1e6});
        --self->m_depth;
        return handled;
    }
    EventTimer() { s_instance = this; }
    ~EventTimer() override { s_instance = nullptr; }
    void print() const {
        for (const Slow &event : slow)
            std::printf("  event %4d to %-50s %7.1f ms, %7.1f ms on the processor\n", event.type,
                        event.receiver.constData(), event.wallMs, event.cpuMs);
    }

private:
    static inline EventTimer *s_instance = nullptr;
    int m_depth = 0;
};

template <typename Base> class TimedApplication : public Base {
public:
    using Base::Base;
    bool notify(QObject *receiver, QEvent *event) override {
        return EventTimer::notify(receiver, event, [&] { return Base::notify(receiver, event); });
    }
};

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sleeps in the event loop between checks, as the application's own loop does: a loop that polls
// would keep a core busy and make the thread look like a processor hog to the scheduler.
bool waitUntil(const std::function<bool()> &done, int ms) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(10);
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

void idle(int ms) {
    waitUntil([] { return false; }, ms);
}

// The login form once it is built and shown, nullptr if it does not come.
GenFormPage *waitForLoginForm(MainPage &window) {
    GenFormPage *login = nullptr;
    const bool shown = waitUntil(
        [&] {
            login = qobject_cast<GenFormPage *>(window.navigator()->top());
            return login && !login->isLoading() && login->column();
        },
        20000);
    idle(200); // its first paint
    return shown ? login : nullptr;
}

// Types the credentials into the login form and presses its button, as a user does.
bool signInThroughTheWindow(MainPage &window, GenFormPage *login, const QString &password) {
    const auto editor = [login](const char *field) {
        auto *view = qobject_cast<ControlView *>(login->column()->viewFor(QLatin1String(field)));
        return view ? qobject_cast<QLineEdit *>(view->focusTarget()) : nullptr;
    };
    QLineEdit *name = editor("userName");
    QLineEdit *secret = editor("password");
    auto *button = login->findChild<Button *>(QStringLiteral("login_button"));
    if (!name || !secret || !button)
        return false;
    name->setText(QStringLiteral("admin"));
    emit name->textEdited(name->text());
    secret->setText(password);
    emit secret->textEdited(secret->text());
    const QPointF centre = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
    // Signed in when the login page has given way to the first list.
    return waitUntil([&] { return window.navigator()->top() && window.navigator()->top() != login; }, 600000);
}

int runWindow(const BenchCloud &cloud, EventTimer &events) {
    AppStart::registerScreens();
    LatenessProbe probe;
    MainPage window(InitAppData{QStringLiteral("/login")});
    window.resize(1000, 720);
    window.show();
    GenFormPage *login = waitForLoginForm(window);
    if (!login) {
        std::fprintf(stderr, "the login form was not shown\n");
        return 1;
    }
    std::printf("window on the login screen                           %7.1f MiB   GUI thread late by at most "
                "%6.1f ms\n",
                double(residentKiB()) / 1024, probe.worstMs());
    // The sign-in is timed from the press of the button, as the administrator meets it.
    probe.reset();
    QElapsedTimer clock;
    clock.start();
    events.recording = true;
    if (!signInThroughTheWindow(window, login, cloud.password())) {
        std::fprintf(stderr, "the window did not sign in\n");
        return 1;
    }
    const qint64 signInMs = clock.elapsed();
    // The probe measures a delay when it ticks next: the wait for the event that ended the sign-in
    // (the first list built and shown) is counted in the sign-in.
    idle(50);
    events.recording = false;
    const double signInWorst = probe.worstMs();
    probe.reset();
    if (!BackgroundWorker::waitForAll(600000)) {
        std::fprintf(stderr, "the import did not end\n");
        return 1;
    }
    const qint64 importMs = clock.elapsed();
    const double importWorst = probe.worstMs();
    idle(5000);
    std::printf("signed in, first list shown              %7.2f s   GUI thread late by at most %6.1f ms\n",
                double(signInMs) / 1000, signInWorst);
    std::printf("rest of the import, in the background    %7.2f s   GUI thread late by at most %6.1f ms\n",
                double(importMs - signInMs) / 1000, importWorst);
    std::printf("window idle after the import (first list shown)      %7.1f MiB\n",
                double(residentKiB()) / 1024);
    events.print();
    waitForTask(SessionService::logout());
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    int companies = 100000;
    bool withWindow = false;
    bool slowEvents = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--companies=", 12) == 0)
            companies = QByteArray(argv[i] + 12).toInt();
        withWindow = withWindow || qstrcmp(argv[i], "--window") == 0;
        slowEvents = slowEvents || qstrcmp(argv[i], "--slow-events") == 0;
    }
    const std::unique_ptr<QCoreApplication> app =
        withWindow
            ? std::unique_ptr<QCoreApplication>(std::make_unique<TimedApplication<QApplication>>(argc, argv))
            : std::make_unique<TimedApplication<QCoreApplication>>(argc, argv);
    EventTimer events;
    events.enabled = slowEvents;
    BenchCloud cloud;
    if (!cloud.start(companies)) {
        std::fprintf(stderr, "orvane-cloud did not come up\n");
        return 1;
    }
    QTemporaryDir dataDir;
    LocalStoreService::setDataDirectory(dataDir.path());
    SessionService::setBaseUrl(cloud.baseUrl());
    if (withWindow)
        return runWindow(cloud, events);

    LatenessProbe probe;
    QElapsedTimer clock;
    clock.start();
    events.recording = true;
    const QString failure =
        waitForTask(SessionService::login(QStringLiteral("admin"), cloud.password(), false));
    const qint64 signInMs = clock.elapsed();
    idle(50);
    events.recording = false;
    const double signInWorst = probe.worstMs();
    probe.reset();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(failure));
        return 1;
    }
    if (!BackgroundWorker::waitForAll(600000)) {
        std::fprintf(stderr, "the import did not end\n");
        return 1;
    }
    const qint64 importMs = clock.elapsed();
    const double importWorst = probe.worstMs();
    std::printf("sign-in (with the first tables' import)  %7.2f s   GUI thread late by at most %6.1f ms\n",
                double(signInMs) / 1000, signInWorst);
    std::printf("rest of the import, in the background    %7.2f s   GUI thread late by at most %6.1f ms\n",
                double(importMs - signInMs) / 1000, importWorst);
    std::printf("resident memory after the import         %7.1f MiB\n", double(residentKiB()) / 1024);
    events.print();
    waitForTask(SessionService::logout());
    return 0;
}
