/*
 * Turns the command line of the administration client into an AdminOptions value for main to act
 * on. Nothing is printed and the process is not ended here: a wrong command line comes back in
 * error, a request for help in help. The checks run in a fixed order (syntax, help, address,
 * language), and the first three return at once when they apply.
 */
#include "AdminOptions.h"

#include "base/ApiParam.h"
#include "base/Language.h"

#include <QCommandLineParser>
#include <QUrl>

AdminOptions AdminOptions::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Orvane Admin: the administration client of the Orvane cloud.\n"
            "The cloud API address comes from --api-url, else the environment variable ORVANE_API_URL, "
            "else ") +
        QLatin1String(ApiParam::kDefaultBaseUrl) + QStringLiteral(" (a local orvane-cloud)."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("api-url"), QStringLiteral("Base address of the cloud API."), QStringLiteral("URL")},
        {QStringLiteral("data-dir"), QStringLiteral("Directory of the local store and preferences."),
         QStringLiteral("DIR")},
        {QStringLiteral("ca-file"),
         QStringLiteral("Trust the certificate authorities of FILE (PEM) too, for this run."),
         QStringLiteral("FILE")},
        {QStringLiteral("key-file"),
         QStringLiteral("Keep the key of the stored passwords in the file beside the local store, not in "
                        "the desktop keyring.")},
        {QStringLiteral("lang"),
         QStringLiteral("Language of the window: en, fr or nl (else the setting, else the platform's)."),
         QStringLiteral("LANGUAGE")},
    });
    AdminOptions options;
    // parse() reports a problem through its result, where process() would print it and exit by
    // itself. Since this comes before the help check, an unknown option next to --help yields the
    // error, not the help text.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        options.help = parser.helpText();
        return options;
    }
    // value() gives an empty string when the option is absent, which leaves the choice to
    // resolveBaseUrl. An empty result means that no usable address was found.
    options.apiUrl = ApiParam::resolveBaseUrl(parser.value(QStringLiteral("api-url")));
    if (options.apiUrl.isEmpty()) {
        options.error = QStringLiteral("orvane-admin: --api-url needs an http:// or https:// address");
        return options;
    }
    options.dataDir = parser.value(QStringLiteral("data-dir"));
    options.caFile = parser.value(QStringLiteral("ca-file"));
    options.keyFile = parser.isSet(QStringLiteral("key-file"));
    // isSet keeps two empty cases apart: without --lang, language stays "" and follows the
    // setting, while a value that Language::parse turns into "" is an error.
    if (parser.isSet(QStringLiteral("lang"))) {
        options.language = Language::parse(parser.value(QStringLiteral("lang")));
        if (options.language.isEmpty())
            options.error = QStringLiteral("orvane-admin: --lang takes en, fr or nl");
    }
    return options;
}
