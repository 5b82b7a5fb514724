/*
 * Reads and writes typed values in Setting records found by their key. kindOf() sorts a value by
 * its type, and that kind picks the one slot of the record to use: on reading it comes from the
 * default, on writing from the value. The functions without "InWorker" in their names take the
 * store from LocalStoreService and share the same two synchronous routines, as do the coroutines.
 */
#include "SettingsService.h"

#include "store/LocalStoreService.h"

namespace {
std::optional<Setting> findSetting(Store &store, const QString &key) {
    return store.collection<Setting>().query().equal("key", key).findFirst();
}

// Used for the texts of failures only: an invalid value would otherwise show as an empty string,
// and DateTime is written in its ISO form.
QString describe(const QVariant &value) {
    if (!value.isValid())
        return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<DateTime>())
        return value.value<DateTime>().toIsoString();
    return value.toString();
}
} // namespace

SettingsService::Kind SettingsService::kindOf(const QVariant &value) {
    if (!value.isValid())
        return Kind::DateTime;
    // Signed and unsigned whole numbers of these widths share one slot. A floating-point number
    // matches no case and ends up as Other.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Kind::Integer;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Bool:
        return Kind::Boolean;
    default:
        // The id of DateTime is given out at run time, so it cannot be a case label and is
        // compared here.
        return value.metaType() == QMetaType::fromType<DateTime>() ? Kind::DateTime : Kind::Other;
    }
}

QVariant SettingsService::getSettingInWorkerSync(Store &store, const QString &key,
                                                 const QVariant &defaultValue) {
    const Kind kind = kindOf(defaultValue);
    // Checked before the store is searched, so an unsuitable default fails on the first call,
    // whether or not the key has a record.
    if (kind == Kind::Other)
        throw Failure(
            QStringLiteral("getSetting(") + key + QStringLiteral(", ") + describe(defaultValue) +
            QStringLiteral("): defaultValue is not null or DateTime while it's not int, string or bool"));
    const std::optional<Setting> setting = findSetting(store, key);
    if (!setting)
        return defaultValue;
    // A record can exist with the wanted slot empty, for example when the key was saved as a
    // boolean and is now read with a whole-number default; the default is the answer then too.
    switch (kind) {
    case Kind::Integer:
        return setting->valueInt ? QVariant(*setting->valueInt) : defaultValue;
    case Kind::Text:
        return setting->valueString ? QVariant(*setting->valueString) : defaultValue;
    case Kind::Boolean:
        return setting->valueBool ? QVariant(*setting->valueBool) : defaultValue;
    // Only DateTime gets here, since Other has already thrown.
    default:
        return setting->valueDateTime.isValid() ? QVariant::fromValue(setting->valueDateTime) : defaultValue;
    }
}

QCoro::Task<QVariant> SettingsService::getSettingInWorker(Store &store, QString key, QVariant defaultValue) {
    co_return getSettingInWorkerSync(store, key, defaultValue);
}

QVariant SettingsService::getSettingSync(const QString &key, const QVariant &defaultValue) {
    return getSettingInWorkerSync(LocalStoreService::get(), key, defaultValue);
}

QCoro::Task<QVariant> SettingsService::getSetting(QString key, QVariant defaultValue) {
    co_return getSettingSync(key, defaultValue);
}

void SettingsService::saveSettingInWorkerSync(Store &store, const QString &key, const QVariant &value) {
    const Kind kind = kindOf(value);
    if (kind == Kind::Text || kind == Kind::Other)
        throw Failure(QStringLiteral("type of ") + describe(value) + QStringLiteral(" not supported"));
    // Starts from the record already stored, if there is one: put() then updates it instead of
    // adding a second record for the key, and the slots of other kinds keep their values.
    Setting setting = findSetting(store, key).value_or(Setting{});
    setting.key = key;
    if (kind == Kind::Integer)
        setting.valueInt = value.toLongLong();
    else if (kind == Kind::Boolean)
        setting.valueBool = value.toBool();
    else
        setting.valueDateTime = value.isValid() ? value.value<DateTime>() : DateTime();
    store.collection<Setting>().put(setting);
}

QCoro::Task<> SettingsService::saveSettingInWorker(Store &store, QString key, QVariant value) {
    saveSettingInWorkerSync(store, key, value);
    co_return;
}

void SettingsService::saveSettingSync(const QString &key, const QVariant &value) {
    saveSettingInWorkerSync(LocalStoreService::get(), key, value);
}

QCoro::Task<> SettingsService::saveSetting(QString key, QVariant value) {
    saveSettingSync(key, value);
    co_return;
}
