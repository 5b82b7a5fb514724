#include "DeviceLDAO.h"

#include "base/PrivateFiles.h"
#include "store/LocalStoreService.h"

#include <QDir>
#include <QSettings>

QString DeviceLDAO::preferencesFile() {
    return QDir(LocalStoreService::dataDirectory()).filePath(QStringLiteral("preferences.ini"));
}

QString DeviceLDAO::language() {
    const QSettings settings(preferencesFile(), QSettings::IniFormat);
    return settings.value(languageKey).toString();
}

QCoro::Task<std::optional<QString>> DeviceLDAO::getSharedPref() {
    const QSettings settings(preferencesFile(), QSettings::IniFormat);
    const QVariant value = settings.value(lastUserKey);
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<> DeviceLDAO::setSharedPref(QString userName) {
    PrivateFiles::makeDirectory(LocalStoreService::dataDirectory());
    // Made private before anything is written into it.
    PrivateFiles::makeFile(preferencesFile());
    {
        QSettings settings(preferencesFile(), QSettings::IniFormat);
        settings.setValue(lastUserKey, userName);
        settings.sync();
    }
    // QSettings replaces the file when it writes: the new one gets the narrow mode again.
    PrivateFiles::restrictFile(preferencesFile());
    co_return;
}
