// How long the user-interface thread stays blocked while it signs in to an empty store: a
// timer on that thread, ticking every few milliseconds, records its worst lateness during the
// sign-in (which imports the tables needed first) and during the rest of the import in the
// background, as orvane-admin's login screen runs them. Also prints this process's resident
// memory once the import is over.
//
//   build/bench/signin_bench [--companies=N]      N seeded companies (default 100000)
#include "BenchCloud.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>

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

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int companies = 100000;
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--companies=", 12) == 0)
            companies = QByteArray(argv[i] + 12).toInt();
    BenchCloud cloud;
    if (!cloud.start(companies)) {
        std::fprintf(stderr, "orvane-cloud did not come up\n");
        return 1;
    }
    QTemporaryDir dataDir;
    LocalStoreService::setDataDirectory(dataDir.path());
    SessionService::setBaseUrl(cloud.baseUrl());

    LatenessProbe probe;
    QElapsedTimer clock;
    clock.start();
    const QString failure =
        waitForTask(SessionService::login(QStringLiteral("admin"), cloud.password(), false));
    const qint64 signInMs = clock.elapsed();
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
    waitForTask(SessionService::logout());
    return 0;
}
