#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Tells a list that what it shows may have changed: once, a moment after a burst of committed
// writes to the collections its screen lists (an import writes a batch at a time), so that a list
// on screen follows the store without reading it again for every batch.
class GenListChanges : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMilliseconds = 250;

    explicit GenListChanges(const QStringList &collections, QObject *parent = nullptr);

signals:
    void changed();

private:
    QTimer m_settle;
};
