/*
 * Settles which language the window speaks and swaps the Qt translator that serves it. choose()
 * and install() both pass their codes through parse(), so a code gets through only when it names
 * an available language. The translator and the current language sit in two function-local
 * statics, which install() changes and current() reads.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace {
QPointer<QTranslator> &installedCatalogue() {
    static QPointer<QTranslator> translator;
    return translator;
}

QString &currentLanguage() {
    static QString language = QStringLiteral("en");
    return language;
}
} // namespace

const QStringList &Language::available() {
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("nl")};
    return languages;
}

QString Language::parse(const QString &code) {
    // Two letters decide, and a letter or digit right after them rejects the code: "fr_BE" gives
    // "fr", "french" gives "".
    const QString language = code.trimmed().left(2).toLower();
    if (code.trimmed().size() > 2 && code.trimmed().at(2).isLetterOrNumber())
        return {};
    return available().contains(language) ? language : QString();
}

QString Language::choose(const QString &commandLine, const QString &setting, const QString &platformLocale) {
    for (const QString &candidate : {commandLine, setting, platformLocale}) {
        const QString language = parse(candidate);
        if (!language.isEmpty())
            return language;
    }
    return QStringLiteral("en");
}

bool Language::install(const QString &language) {
    QPointer<QTranslator> &installed = installedCatalogue();
    // The application owns the translator as its parent; the QPointer turns null if it went with
    // it, so nothing is deleted twice.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Recorded first, so that each early return below leaves "en" as the current language.
    currentLanguage() = QStringLiteral("en");
    const QString chosen = parse(language);
    if (chosen.isEmpty())
        return false;
    if (chosen == QLatin1String("en"))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/orvane_") + chosen + QStringLiteral(".qm")))
        return false;
    installed = translator.release();
    installed->setParent(QCoreApplication::instance());
    if (!QCoreApplication::installTranslator(installed))
        return false;
    currentLanguage() = chosen;
    return true;
}

QString Language::current() {
    return currentLanguage();
}
