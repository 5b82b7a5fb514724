#pragma once

#include "base/DateTime.h"

#include <QCoro/QCoroTask>
#include <QVariant>

class Store;

Q_DECLARE_METATYPE(DateTime)

// Named values kept in the local store, one Setting record per key. The slot a value uses
// follows its kind: a whole number, a text, a boolean, or a date-time (an invalid QVariant is
// "absent" and means the date-time slot). Workers pass their own store connection.
class SettingsService {
public:
    // The stored value of `key`, or `defaultValue` when nothing is stored in the slot that the
    // default's kind names. Throws Failure for a default of any other kind.
    static QVariant getSettingInWorkerSync(Store &store, const QString &key, const QVariant &defaultValue);
    // Never suspends, so `store` is used only within the call (as in saveSettingInWorker).
    static QCoro::Task<QVariant> getSettingInWorker(Store &store, QString key, QVariant defaultValue);
    static QVariant getSettingSync(const QString &key, const QVariant &defaultValue);
    static QCoro::Task<QVariant> getSetting(QString key, QVariant defaultValue);

    // Stores a whole number, a boolean, a date-time or "absent" (which empties the date-time
    // slot) in one write transaction. Throws Failure for other kinds, texts included.
    static void saveSettingInWorkerSync(Store &store, const QString &key, const QVariant &value);
    static QCoro::Task<> saveSettingInWorker(Store &store, QString key, QVariant value);
    static void saveSettingSync(const QString &key, const QVariant &value);
    static QCoro::Task<> saveSetting(QString key, QVariant value);

    enum class Kind { Integer, Text, Boolean, DateTime, Other };
    static Kind kindOf(const QVariant &value);
};
