#pragma once

#include <QObject>

class QTimer;

// What the title bar's indicator shows, learnt from the store's change notifications: whether an
// import or export runs, the highest log level not seen, and the edits waiting for export and in
// conflict (counted again shortly after the exported records change, not at every commit of an
// import). The window's indicator reads the store only through this.
class SynchronizationIndicator : public QObject {
    Q_OBJECT
public:
    explicit SynchronizationIndicator(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    // -1 while no entry is logged.
    int highestLevelNotSeen() const { return m_level; }
    qint64 waitingEdits() const { return m_waiting; }
    qint64 conflicts() const { return m_conflicts; }

signals:
    void runningChanged(bool running);
    void levelChanged(int level);
    void waitingChanged();

private:
    void countWaiting();

    bool m_running = false;
    int m_level = -1;
    qint64 m_waiting = 0;
    qint64 m_conflicts = 0;
    QTimer *m_recount;
};
