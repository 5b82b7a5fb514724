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
    // Makes the locale the application's default and installs Qt's own translations of its
    // standard dialogs and controls when they exist for its language (French and Dutch are
    // shipped); a locale without them removes those installed before. Answers whether
    // translations are installed.
    static bool applyLocale(const PlatformLocale &locale);
    // Empties the form registry and registers every screen definition.
    static void registerScreens();
};
