/*
 * Supplies what the shell needs before its first page: the route, the screen's size class, the
 * locale and the registered forms. _getPlatformLocale() cuts a locale name into language and
 * country, and applyLocale() joins them again for Qt's default locale and swaps the translator it
 * keeps between calls.
 */
#include "shell/AppStart.h"

#include "generator/GenArguments.h"
#include "look/Theme.h"
#include "screens/RegisterGenListForm.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTranslator>
#include <memory>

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
    // A name shorter than two characters, such as "C", gives "en"; "nl_BE" gives "nl" and, by the
    // length test below, "BE".
    locale.language = name.size() < 2 ? QStringLiteral("en") : name.left(2);
    if (name.size() == 5)
        locale.country = name.mid(3, 2);
    return locale;
}

PlatformLocale AppStart::_getPlatformLocale() {
    return _getPlatformLocale(QLocale::system().name());
}

bool AppStart::applyLocale(const PlatformLocale &locale) {
    static QPointer<QTranslator> installed;
    const QString name = locale.country.isEmpty() ? locale.language : locale.language + u'_' + locale.country;
    QLocale::setDefault(QLocale(name));
    // The old translator goes before the new load is tried, or a language without translations
    // would keep the previous ones.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale.language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    installed->setParent(QCoreApplication::instance());
    return QCoreApplication::installTranslator(installed);
}

void AppStart::registerScreens() {
    RegisterGenListForm::registerAll();
}
