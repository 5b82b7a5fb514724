// orvane-screenshots [--lang LANG] [--collect-texts FILE] [--shown-texts FILE] DIR: renders the sample
// screens of docs/screenshots into DIR, in the window's language LANG (en, fr, nl; default: the
// platform's), writes every text the window looked up through TS::l into the --collect-texts FILE,
// one per line (escaped), and what each picture shows into the --shown-texts FILE.
#include "Screenshots.h"
#include "SessionScreenshots.h"
#include "ShownTexts.h"
#include "UserDatabaseScreenshots.h"

#include "base/ApiParam.h"
#include "base/Language.h"
#include "base/TS.h"
#include "screens/AppVersion.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// Result of reading the command line. `valid` starts out false and is set only at the end of
// parseOptions, so an early return there leaves it false and main answers with the usage text.
struct ToolOptions {
    QString directory;
    QString language;
    QString textsFile;
    QString shownFile;
    bool valid = false;
};

// Walks the arguments from index 1, past the program name. An option that takes a value consumes
// the next argument through `++i`, so `--lang fr out` gives language `fr` and directory `out`.
// Options and the directory may come in any order.
ToolOptions parseOptions(const QStringList &arguments) {
    ToolOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--lang") && hasValue) {
            options.language = Language::parse(arguments.at(++i));
            if (options.language.isEmpty())
                return options;
        } else if (argument == QLatin1String("--collect-texts") && hasValue) {
            options.textsFile = arguments.at(++i);
        } else if (argument == QLatin1String("--shown-texts") && hasValue) {
            options.shownFile = arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-')) || !options.directory.isEmpty()) {
            // Reached by an unknown option, by a known option that stands last without its value,
            // and by a second directory.
            return options;
        } else {
            options.directory = argument;
        }
    }
    options.valid = !options.directory.isEmpty();
    return options;
}

// One text a line; a line break inside a text is written as backslash-n, a backslash doubled.
bool writeTexts(const QString &file, const QSet<QString> &texts) {
    // A QSet has no stable order, so the texts are sorted to give the same file for the same set.
    QStringList lines(texts.begin(), texts.end());
    std::sort(lines.begin(), lines.end());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (QString line : lines) {
        // Backslashes must be doubled first; the other way round, the backslash written for a line
        // break would be doubled too. A real line break becomes `\n`, while a backslash followed
        // by an n in the text becomes `\\n`, so the two stay distinct.
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        out.write(line.toUtf8() + '\n');
    }
    // Flushing here lets a failure to write out buffered data reach the caller; the closing done
    // by the destructor could not report it.
    return out.flush();
}
} // namespace

// Sets up the data directory, language and recorders before rendering, then writes the text files.
// Returns 2 for a bad command line, 1 when a later step fails and 0 on success.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane-screenshots"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    const ToolOptions options = parseOptions(QApplication::arguments());
    if (!options.valid) {
        std::fprintf(stderr, "usage: orvane-screenshots [--lang en|fr|nl] [--collect-texts FILE] "
                             "[--shown-texts FILE] DIR\n"
                             "Renders the sample screens of docs/screenshots into DIR.\n");
        return 2;
    }
    const QString &directory = options.directory;
    // mkpath creates missing parents and also succeeds when the directory already exists.
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "orvane-screenshots: cannot create %s\n", qPrintable(directory));
        return 1;
    }
    // The login window opens the store of the data directory: one of its own, never the user's.
    QTemporaryDir data;
    if (!data.isValid()) {
        std::fprintf(stderr, "orvane-screenshots: no temporary directory: %s\n",
                     qPrintable(data.errorString()));
        return 1;
    }
    // Has to come before any screen is rendered. `data` deletes its directory when main returns,
    // so it must stay in scope for the whole rendering.
    LocalStoreService::setDataDirectory(data.path());

    QSet<QString> texts;
    // Hooked in before the language is installed and the screens are registered, so lookups made
    // during those steps are collected too. The lambda holds `texts` by reference, and the set
    // drops repeated texts.
    if (!options.textsFile.isEmpty())
        TS::collect([&texts](const QString &text) { texts.insert(text); });
    const QString language = Language::choose(options.language, QString(), QLocale::system().name());
    AppStart::applyLocale(AppStart::_getPlatformLocale(language));
    if (!Language::install(language)) {
        std::fprintf(stderr, "orvane-screenshots: no catalogue for %s\n", qPrintable(language));
        return 1;
    }
    // Recording has to be on before the first render, as the file written at the end draws on it.
    if (!options.shownFile.isEmpty())
        screenshots::recordShownTexts();
    AppStart::registerScreens();
    SessionService::setBaseUrl(QLatin1String(ApiParam::kDefaultBaseUrl));
    AppVersion::appVersion = QStringLiteral("1.0.0");
    AppVersion::appBuild = QStringLiteral("5");

    // The `||` chain stops at the first renderer that fails, and then neither text file is
    // written.
    if (!Screenshots::render(directory) || !SessionScreenshots::render(directory) ||
        !UserDatabaseScreenshots::render(directory)) {
        std::fprintf(stderr, "orvane-screenshots: a screen could not be rendered into %s\n",
                     qPrintable(directory));
        return 1;
    }
    // Replaces the collector with an empty one, so `texts` is complete before it is written and
    // nothing refers to it afterwards.
    TS::collect({});
    if (!options.textsFile.isEmpty() && !writeTexts(options.textsFile, texts)) {
        std::fprintf(stderr, "orvane-screenshots: cannot write %s\n", qPrintable(options.textsFile));
        return 1;
    }
    if (!options.shownFile.isEmpty() && !screenshots::writeShownTexts(options.shownFile)) {
        std::fprintf(stderr, "orvane-screenshots: cannot write %s\n", qPrintable(options.shownFile));
        return 1;
    }
    return 0;
}
