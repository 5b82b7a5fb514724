#include "SyncOptions.h"

#include "base/ApiParam.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <QUrl>
#include <cstdio>

namespace {
const QStringList kCommands{QStringLiteral("import"), QStringLiteral("export"), QStringLiteral("journal"),
                            QStringLiteral("status"), QStringLiteral("csv")};

QString description() {
    return QStringLiteral(
               "orvane-sync: synchronizes the local store of Orvane Admin with the cloud, without a screen.\n"
               "\n"
               "Commands:\n"
               "  import   sign in, import what changed in the cloud (all of it into an empty store),\n"
               "           wait for every run to end\n"
               "  export   sign in, export the locally edited records, wait for every run to end\n"
               "  journal  print the latest runs of the synchronization journal (no sign-in)\n"
               "  status   print COLLECTION RECORDS TO_SYNCHRONIZE CONFLICTS per local collection (no "
               "sign-in)\n"
               "  csv TABLE  write the list TABLE (AdminCompany, AdminUser, ... in any case) of the local\n"
               "           store as CSV (RFC 4180, UTF-8): every record matching --search and each\n"
               "           --filter NAME=VALUE (the list's filter of that field name), the columns of\n"
               "           --columns or all; to --out FILE, else to standard output (no sign-in).\n"
               "           Passwords, connection strings, tokens and credentials are never written.\n"
               "\n"
               "import and export need --user and the password from --password-file or --password-stdin\n"
               "(its first line); the password is never taken from the command line.\n"
               "The cloud API address comes from --api-url, else ORVANE_API_URL, else ") +
           QLatin1String(ApiParam::kDefaultBaseUrl) +
           QStringLiteral(
               ".\n"
               "The local store lives in --data-dir, else ORVANE_DATA_DIR, else the per-user data "
               "directory.\n"
               "A proxy comes from the desktop's settings or https_proxy, http_proxy and no_proxy; its user\n"
               "and password from --proxy-credentials-file (a \"user:password\" line), else from the "
               "proxy's\n"
               "address (http://user:password@host:port).\n"
               "The cloud's certificate must come from an authority of the system, of the store's setting\n"
               "api_ca_file, or of --ca-file.\n"
               "\n"
               "Exit codes: 0 every run started succeeded; 1 a run failed (or the local store failed);\n"
               "2 usage error (csv: an unknown table, filter, value or column); 3 sign-in failed; 4 the "
               "import\n"
               "or export was refused (API not reachable, another run going on).");
}
} // namespace

bool SyncOptions::needsSignIn() const {
    return command == QLatin1String("import") || command == QLatin1String("export");
}

SyncOptions SyncOptions::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("api-url"), QStringLiteral("Base address of the cloud API."), QStringLiteral("URL")},
        {QStringLiteral("data-dir"), QStringLiteral("Directory of the local store."), QStringLiteral("DIR")},
        {QStringLiteral("user"), QStringLiteral("Login to sign in with."), QStringLiteral("LOGIN")},
        {QStringLiteral("password-file"), QStringLiteral("Read the password from the first line of FILE."),
         QStringLiteral("FILE")},
        {QStringLiteral("password-stdin"),
         QStringLiteral("Read the password from the first line of standard input.")},
        {QStringLiteral("proxy-credentials-file"),
         QStringLiteral("Read the proxy's \"user:password\" from the first line of FILE."),
         QStringLiteral("FILE")},
        {QStringLiteral("search"), QStringLiteral("csv: only the records the list's search finds for TEXT."),
         QStringLiteral("TEXT")},
        {QStringLiteral("filter"),
         QStringLiteral("csv: set the list's filter NAME to VALUE (repeat for several)."),
         QStringLiteral("NAME=VALUE")},
        {QStringLiteral("columns"), QStringLiteral("csv: write only these columns, in this order."),
         QStringLiteral("A,B,...")},
        {QStringLiteral("out"), QStringLiteral("csv: write to FILE instead of standard output."),
         QStringLiteral("FILE")},
        {QStringLiteral("ca-file"),
         QStringLiteral("Trust the certificate authorities of FILE (PEM) too, for this run."),
         QStringLiteral("FILE")},
    });
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
                                 QStringLiteral("import, export, journal, status or csv TABLE."));

    SyncOptions options;
    const auto fail = [&options](const QString &text) {
        options.error =
            QStringLiteral("orvane-sync: ") + text + QStringLiteral("\nTry 'orvane-sync --help'.");
        return options;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        options.help = parser.helpText();
        return options;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(QStringLiteral("a COMMAND is needed"));
    options.command = positional.first();
    if (!kCommands.contains(options.command))
        return fail(QStringLiteral("unknown command '") + options.command + QLatin1Char('\''));
    const bool csv = options.command == QLatin1String("csv");
    if (csv && positional.size() != 2)
        return fail(positional.size() < 2 ? QStringLiteral("csv needs a TABLE")
                                          : QStringLiteral("one TABLE only"));
    if (!csv && positional.size() != 1)
        return fail(QStringLiteral("one COMMAND only"));
    for (const char *csvOnly : {"search", "filter", "columns", "out"})
        if (!csv && parser.isSet(QLatin1String(csvOnly)))
            return fail(QStringLiteral("--") + QLatin1String(csvOnly) + QStringLiteral(" is for csv only"));
    if (csv) {
        options.table = positional.at(1);
        options.search = parser.value(QStringLiteral("search"));
        options.filters = parser.values(QStringLiteral("filter"));
        for (const QString &filter : std::as_const(options.filters))
            if (filter.indexOf(u'=') <= 0)
                return fail(QStringLiteral("--filter needs NAME=VALUE, not '") + filter + QLatin1Char('\''));
        if (parser.isSet(QStringLiteral("columns")))
            options.columns = parser.value(QStringLiteral("columns")).split(u',', Qt::SkipEmptyParts);
        options.out = parser.value(QStringLiteral("out"));
    }

    options.apiUrl = ApiParam::resolveBaseUrl(parser.value(QStringLiteral("api-url")));
    if (options.apiUrl.isEmpty())
        return fail(QStringLiteral("--api-url needs an http:// or https:// address"));
    options.dataDir = parser.value(QStringLiteral("data-dir"));
    options.user = parser.value(QStringLiteral("user"));
    options.passwordFile = parser.value(QStringLiteral("password-file"));
    options.proxyCredentialsFile = parser.value(QStringLiteral("proxy-credentials-file"));
    options.caFile = parser.value(QStringLiteral("ca-file"));
    options.passwordStdin = parser.isSet(QStringLiteral("password-stdin"));

    if (!options.passwordFile.isEmpty() && options.passwordStdin)
        return fail(QStringLiteral("--password-file and --password-stdin exclude each other"));
    if (options.needsSignIn()) {
        if (options.user.isEmpty())
            return fail(options.command + QStringLiteral(" needs --user"));
        if (options.passwordFile.isEmpty() && !options.passwordStdin)
            return fail(options.command + QStringLiteral(" needs --password-file or --password-stdin"));
    }
    return options;
}

QString readPassword(const SyncOptions &options, QString *error) {
    QString line;
    if (options.passwordStdin) {
        QTextStream in(stdin);
        line = in.readLine();
    } else {
        QFile file(options.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("orvane-sync: cannot read the password file: ") + file.errorString();
            return {};
        }
        line = QString::fromUtf8(file.readLine(qint64(64) * 1024));
    }
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (line.isEmpty())
        *error = QStringLiteral("orvane-sync: the password is empty");
    return line;
}
