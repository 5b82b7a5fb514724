#pragma once

#include <QString>
#include <QStringList>

// The language of the window: English (the texts as written), French or Dutch, whose catalogues
// (translations/orvane_*.ts) are built into the program.
class Language {
public:
    // "en", "fr", "nl".
    static const QStringList &available();
    // The available language a code names ("fr", "FR", "nl_BE", "fr-CA", "en_US.UTF-8"), else "".
    static QString parse(const QString &code);
    // The first of the command line's, the setting's and the platform locale's that is
    // available; English when none is.
    static QString choose(const QString &commandLine, const QString &setting, const QString &platformLocale);
    // Makes TS::l answer in language: loads its catalogue in place of the one installed before
    // (English needs none). False, with English in force, when the catalogue cannot be loaded.
    static bool install(const QString &language);
    // The language installed last ("en" at start).
    static QString current();
};
