#pragma once

#include <QObject>
#include <QString>

// The process-wide change notification: after every committed write transaction, one
// collectionChanged per collection it touched, whichever connection or thread committed it.
// Connect with Qt::QueuedConnection so observers hear of it on their own thread.
class StoreNotifier : public QObject {
    Q_OBJECT
public:
    static StoreNotifier *instance();

signals:
    void collectionChanged(const QString &collection);
};

// Watches one collection: changed() on the watcher's thread after each committed change.
class StoreWatcher : public QObject {
    Q_OBJECT
public:
    explicit StoreWatcher(const QString &collection, QObject *parent = nullptr);

signals:
    void changed();
};
