#include "shell/AppStart.h"

#include "forms/GenArguments.h"
#include "look/Theme.h"
#include "screens/RegisterGenListForm.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

InitAppData AppStart::initAppData() {
    return {kRouteLogin};
}

QSizeF AppStart::getScreenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QSizeF(screen->size()) : QSizeF();
}

bool AppStart::isNarrowScreen() {
    return isNarrowScreen(getScreenSize());
}

bool AppStart::isNarrowScreen(const QSizeF &screen) {
    return isPhone(screen);
}

PlatformLocale AppStart::_getPlatformLocale(const QString &name) {
    PlatformLocale locale;
    locale.language = name.size() < 2 ? QStringLiteral("en") : name.left(2);
    if (name.size() == 5)
        locale.country = name.mid(3, 2);
    return locale;
}

PlatformLocale AppStart::_getPlatformLocale() {
    return _getPlatformLocale(QLocale::system().name());
}

void AppStart::registerScreens() {
    RegisterGenListForm::registerAll();
}
