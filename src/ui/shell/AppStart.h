#pragma once

#include <QSizeF>
#include <QString>

// Start-up data handed to the application frame.
struct InitAppData {
    QString initialRoute;
};

// The platform locale as the application reads it.
struct PlatformLocale {
    QString language;
    QString country;
};

// Start-up helpers of the application shell.
class AppStart {
public:
    static InitAppData initAppData();
    // The primary screen in logical pixels.
    static QSizeF getScreenSize();
    static bool isNarrowScreen();
    static bool isNarrowScreen(const QSizeF &screen);
    static PlatformLocale _getPlatformLocale(const QString &localeName);
    static PlatformLocale _getPlatformLocale();
    // Empties the form registry and registers every screen definition.
    static void registerScreens();
};
