#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// What this device remembers between runs: the last user name that signed in, and the language
// of the window when it is not the platform's.
// Kept in a preference file of the data directory, so that --data-dir and ORVANE_DATA_DIR keep
// test runs and profiles apart.
class DeviceLDAO {
public:
    static constexpr QLatin1String lastUserKey{"orvane.lastUser"};
    static constexpr QLatin1String languageKey{"orvane.language"};

    static QCoro::Task<std::optional<QString>> getSharedPref();
    static QCoro::Task<> setSharedPref(QString userName);
    static QString preferencesFile();
    // The language setting ("en", "fr", "nl"); "" follows the platform. Read before the window
    // opens, without the store.
    static QString language();
};
