#pragma once

#include <QObject>
#include <QTimer>

class StoreWatcher;

// The periodic synchronization of a signed-in session: every "synchronize_frequency" seconds
// (0: none) it exports the pending edits, which hands over to an import. A tick that finds a run
// going on is skipped. A new frequency takes effect as soon as the setting is saved. The session
// also brings edits left by an export that failed out by themselves (ExportRetry).
class AutoSynchronization : public QObject {
    Q_OBJECT
public:
    static AutoSynchronization &instance();

    // After a sign-in, and at sign-out.
    void start();
    void stop();
    bool isActive() const { return m_active; }
    // The period in seconds, 0 when nothing is scheduled.
    int frequency() const { return m_active && m_timer.isActive() ? m_timer.interval() / 1000 : 0; }
    // One tick: starts the runs unless one is going on; whether it started them.
    bool tick();

signals:
    void started();

private:
    AutoSynchronization();
    void readFrequency();

    QTimer m_timer;
    StoreWatcher *m_settings = nullptr;
    bool m_active = false;
};
