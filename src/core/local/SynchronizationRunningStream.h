#pragma once

#include <QObject>

class StoreWatcher;

// Answers, after each committed change of the journal, whether any run is going on.
class SynchronizationRunningStream : public QObject {
    Q_OBJECT
public:
    explicit SynchronizationRunningStream(QObject *parent = nullptr);

signals:
    void running(bool isRunning);

private:
    void onChanged();

    StoreWatcher *m_watcher;
};
