/*
 * Starts the cloud API server from the command line and serves until the server ends. Options are
 * read and checked first, so a refused value never touches the database. Then come the fault
 * switches, the store, the administrator's password, the optional demo data and at last the
 * listening socket, each step relying on the ones before. The exit code is 2 for an option refused
 * by the checks in main(), 1 for a failure while starting or serving, and 0 when serve() reports
 * success.
 */
#include "CloudServer.h"
#include "CloudStore.h"
#include "DemoSeeder.h"
#include "FaultSwitches.h"
#include "PasswordHasher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Printed by --help. The raw string ends at the first closing parenthesis directly followed by a
// double quote, so the text must not contain that pair. The table names, the filter columns and
// the sign-in limits (5 failures, 1 s, 60 s) also stand in TableSchema and SignInThrottle with
// nothing linking them, so a change there has to be repeated here.
const char *const kDescription =
    R"(orvane-cloud: the reference implementation of the Orvane cloud API, for tests and the demo.
A development server: it binds to 127.0.0.1 unless --listen names another address.

When ready it prints one line "listening on http://HOST:PORT/" on standard output (https://
with --tls-cert and --tls-key: TLS 1.2 or later, the certificate chain and key as PEM files).

Administrator
  The administrator (login "admin" or --admin LOGIN, role 10314) takes its password from the
  environment variable ORVANE_CLOUD_ADMIN_PASSWORD. Without it, a database that has no password
  for that login gets a generated one, printed once on standard output:
    administrator password (shown once): ...
  A database that already has one keeps it. The password is stored salted and hashed (PBKDF2).

Endpoints (paths below the base URL)
  POST loginadmin                {"userName","password"} -> 200 token | 401 | 403 "stopped" | 429
  GET  version                   200 when the server is up (503 when stopped)
  GET  changetracking?type=Admin current change-tracking version
  POST tablelastsync             [{"tableName","isUpdatedOnly","changeTrackingVersion",
                                   "lastUpdate","filter"}] -> same objects with "count", "maxSqlId"
  GET  TABLE[?ctversion=N | ?where=FILTER]   records of TABLE (changed after N / matching FILTER)
  POST TABLE/list?transaction=true|false     records to insert ("sqlId" 0) or update
  POST TABLE                     one record with "sqlId" 0 -> the new SQL id
  Every call except loginadmin and version needs the header "dbToken: <token>" (401 otherwise).
  TABLE: admincompany adminreseller adminuser adminuser_database adminserver admindatabase
         admindatabasetoken admindevice adminstatistics
  FILTER: [column] = 'text' | [column] > 'text' | [column] BETWEEN a AND b | [column] IS NOT NULL,
  joined with AND and parentheses; constants are integers or 'quoted' ('' inside stands for ').
  Columns: SQLID, Modified, Created, deleted, reseller_Id, company_Id (tables that have it), login
  (adminuser). Dates are ISO-8601; without a zone they are local time of this host. Anything else
  is refused with 400.

Fault switches (for tests)
  From the options below at start, or at run time with POST _control, header "dbToken" of a
  logged-in administrator, body a JSON object of any of:
    {"reset": true}                               clear every switch first
    {"delayMs": 250}                              delay every answer
    {"stopped": true}                             403 "stopped" to login and data calls
    {"fail": {"nth": 2, "status": 500, "body": "Exception: boom at orvane_api.X", "target": "admincompany"}}
                                                  the nth request (of target, the first path segment,
                                                  when given) from now on gets that answer, once (or
                                                  with "times": N, that many matching requests in a row)
    {"drop": {"nth": 1, "target": "admincompany"}} the nth request's answer is cut in the middle of
                                                  its body and the connection closed, once
    {"misbehave": {"kind": "endless", "target": "admincompany"}}
                                                  every successful answer of target (all when "")
                                                  is broken until disarmed: "endless" (a chunked
                                                  body that never ends; cut after 8 GiB), "drip"
                                                  (the answer chunked one byte a second; cut after
                                                  600 bytes), "surrogate" (an unpaired \ud800
                                                  escape in the first text), "utf8" (bytes that are
                                                  not UTF-8 there), "badIds" (sqlId 0 and -7 on the
                                                  first two records), and for the sign-in
                                                  "tokenEmpty", "tokenBinary" (bytes that are no
                                                  text), "tokenCrlf" (CR LF and a header after the
                                                  token), "tokenLong" (100,000 characters);
                                                  "untilClose" (no length: the body ends with the
                                                  connection), "untilCut" (the same, and over TLS
                                                  without the close alert)
    {"fail": null} / {"drop": null} / {"misbehave": null}
                                                  disarm
  The answer is the switches' state as JSON. Requests to _control are not counted.

Limits
  Request bodies up to --max-body-mb MiB: 413 as soon as a body is announced or grows beyond it.
  A request must arrive whole within --timeout seconds of its first byte, and a client must take
  each piece of an answer within the same time; slow clients hold a connection, never a worker.
  Data calls run on --threads workers; sign-ins on two workers of their own. Large answers are
  streamed (chunked) as they are read. After 5 failed sign-ins from one address, that address
  gets 429 with Retry-After for 1 s, then twice as long after each further failure (at most 60 s);
  a successful sign-in clears it.)";

// Splits HOST:PORT and checks both halves. *host and *port may be written even when the result is
// false, so they count only after true. A name such as localhost is refused, since QHostAddress
// takes numeric addresses and looks nothing up.
bool parseListen(const QString &text, QString *host, int *port) {
    // The last colon, because an IPv6 address has colons of its own: "::1:8080" gives host "::1"
    // and port 8080.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Refuses a text without a colon (-1) and one with nothing before it (0).
    if (colon <= 0) {
        return false;
    }
    bool ok = false;
    *host = text.left(colon);
    *port = text.mid(colon + 1).toInt(&ok);
    return ok && *port >= 0 && *port <= 65535 && !QHostAddress(*host).isNull();
}

// Reads a whole-number option and checks it against min and max, both included. *ok is only ever
// lowered, so one flag can collect the results of many calls; the caller sets it to true
// beforehand.
int intOption(const QCommandLineParser &parser, const QString &name, int min, int max, bool *ok) {
    bool parsed = false;
    const int value = parser.value(name).toInt(&parsed);
    if (!parsed || value < min || value > max) {
        std::fprintf(stderr, "orvane-cloud: --%s must be an integer from %d to %d\n", qPrintable(name), min,
                     max);
        *ok = false;
    }
    // Returned even when refused (0 if it was no number), so callers must not act on it before
    // looking at *ok.
    return value;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-cloud"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    // Defaults are texts that go through the same checks as typed values, so each must lie within
    // the range given to intOption() below, or the program would refuse to start without that
    // option. An entry without a value name, such as quiet, is a plain flag read with isSet().
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Address and port to serve on; port 0 picks a free one."),
         QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:0")},
        {QStringLiteral("db"), QStringLiteral("SQLite file of the server (created when missing). Required."),
         QStringLiteral("FILE")},
        {QStringLiteral("seed"),
         QStringLiteral("Fill an empty database with N companies and proportionate "
                        "resellers, users, access links, servers, databases, devices, "
                        "tokens and statistics (deterministic)."),
         QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("admin"), QStringLiteral("Login of the administrator."), QStringLiteral("LOGIN"),
         QStringLiteral("admin")},
        {QStringLiteral("max-body-mb"), QStringLiteral("Largest request body in MiB."), QStringLiteral("N"),
         QStringLiteral("256")},
        {QStringLiteral("timeout"),
         QStringLiteral(
             "Seconds for a request to arrive whole, and for each piece of an answer to be taken."),
         QStringLiteral("S"), QStringLiteral("60")},
        {QStringLiteral("threads"), QStringLiteral("Worker threads for data calls."), QStringLiteral("N"),
         QStringLiteral("8")},
        {QStringLiteral("quiet"), QStringLiteral("Do not log requests on standard error.")},
        {QStringLiteral("delay-ms"), QStringLiteral("Fault: delay every answer by MS."), QStringLiteral("MS"),
         QStringLiteral("0")},
        {QStringLiteral("stopped"), QStringLiteral("Fault: start in the stopped mode.")},
        {QStringLiteral("fail-nth"), QStringLiteral("Fault: answer the Nth request with --fail-status."),
         QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("fail-status"), QStringLiteral("Status of the failed request."),
         QStringLiteral("STATUS"), QStringLiteral("500")},
        {QStringLiteral("fail-body"), QStringLiteral("Body of the failed request."), QStringLiteral("TEXT")},
        {QStringLiteral("fail-target"), QStringLiteral("Count only requests to this first path segment."),
         QStringLiteral("NAME")},
        {QStringLiteral("drop-nth"), QStringLiteral("Fault: cut the Nth answer in the middle of its body."),
         QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("drop-target"), QStringLiteral("Count only requests to this first path segment."),
         QStringLiteral("NAME")},
        {QStringLiteral("tls-cert"), QStringLiteral("Serve HTTPS with this certificate chain (PEM)."),
         QStringLiteral("FILE")},
        {QStringLiteral("tls-key"), QStringLiteral("The private key of --tls-cert (PEM)."),
         QStringLiteral("FILE")},
    });
    // Ends the process by itself for --help, --version and an option it does not know, so the code
    // below runs only with known options.
    parser.process(app);

    CloudServer::Options options;
    if (!parseListen(parser.value(QStringLiteral("listen")), &options.host, &options.port)) {
        std::fprintf(stderr, "orvane-cloud: --listen needs HOST:PORT with a numeric address\n");
        return 2;
    }
    // --db has no default; leaving it out would otherwise hand an empty name to store.open().
    if (!parser.isSet(QStringLiteral("db"))) {
        std::fprintf(stderr, "orvane-cloud: --db FILE is required (see --help)\n");
        return 2;
    }
    // From here on mistakes are collected instead of returned one by one, so a single run reports
    // bad numbers, a missing login and a TLS mismatch together.
    bool ok = true;
    const int seed = intOption(parser, QStringLiteral("seed"), 0, 10000000, &ok);
    // Widened to size_t before multiplying: the largest value, 4096, gives 4294967296 bytes, more
    // than a 32-bit int holds. A refused value is converted as well but never used, as the program
    // returns once ok is looked at.
    options.maxBodyBytes =
        size_t(intOption(parser, QStringLiteral("max-body-mb"), 1, 4096, &ok)) * 1024 * 1024;
    options.timeoutSeconds = intOption(parser, QStringLiteral("timeout"), 1, 3600, &ok);
    options.threads = intOption(parser, QStringLiteral("threads"), 1, 256, &ok);
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    const int delay = intOption(parser, QStringLiteral("delay-ms"), 0, 600000, &ok);
    const int failNth = intOption(parser, QStringLiteral("fail-nth"), 0, 1000000000, &ok);
    // Checked even when fail-nth is 0, so a bad status is refused although no fault would use it.
    const int failStatus = intOption(parser, QStringLiteral("fail-status"), 100, 599, &ok);
    const int dropNth = intOption(parser, QStringLiteral("drop-nth"), 0, 1000000000, &ok);
    const QString admin = parser.value(QStringLiteral("admin"));
    // A login made of blanks counts as none; an accepted login is used untrimmed.
    if (admin.trimmed().isEmpty()) {
        std::fprintf(stderr, "orvane-cloud: --admin needs a login\n");
        ok = false;
    }
    options.tlsCertFile = parser.value(QStringLiteral("tls-cert"));
    options.tlsKeyFile = parser.value(QStringLiteral("tls-key"));
    // True when exactly one of the two is given. Later code can therefore look at the certificate
    // alone to know whether HTTPS is on.
    if (options.tlsCertFile.isEmpty() != options.tlsKeyFile.isEmpty()) {
        std::fprintf(stderr, "orvane-cloud: --tls-cert and --tls-key go together\n");
        ok = false;
    }
    // The numbers above are known to be in range only past this line, and nothing has been opened
    // or changed before it.
    if (!ok) {
        return 2;
    }

    // Set up before the server exists, so the very first request already meets the switches.
    FaultSwitches faults;
    faults.setDelay(delay);
    faults.setStopped(parser.isSet(QStringLiteral("stopped")));
    // Requests are counted from 1, so 0, the default, leaves the switch unarmed.
    if (failNth > 0) {
        faults.armFail(failNth, failStatus, parser.value(QStringLiteral("fail-body")),
                       parser.value(QStringLiteral("fail-target")));
    }
    if (dropNth > 0) {
        faults.armDrop(dropNth, parser.value(QStringLiteral("drop-target")));
    }

    CloudStore store;
    QString error;
    // Has to succeed first: the administrator, the seeding and the server all work on this store.
    if (!store.open(parser.value(QStringLiteral("db")), &error)) {
        std::fprintf(stderr, "orvane-cloud: %s\n", qPrintable(error));
        return 1;
    }

    // An unset variable and an empty one look the same here; both count as no password given.
    QString password = qEnvironmentVariable("ORVANE_CLOUD_ADMIN_PASSWORD");
    // Asked before ensureAdministrator() runs, because it is about the database as it was found. A
    // password is made up only when none was given and the login has none stored, so a restart on
    // the same file keeps the old one and prints nothing.
    const bool generated = password.isEmpty() && !store.credential(admin);
    if (generated) {
        password = PasswordHasher::randomPassword();
    }
    // The password can be empty here only when the login already has a stored credential.
    if (!DemoSeeder::ensureAdministrator(store, admin, password, &error)) {
        std::fprintf(stderr, "orvane-cloud: cannot set up the administrator: %s\n", qPrintable(error));
        return 1;
    }
    // Printed only after the administrator was set up, so a password that could not be stored is
    // never shown.
    if (generated) {
        // The one secret this program ever prints: the demo credential nobody chose.
        std::printf("administrator password (shown once): %s\n", qPrintable(password));
    }
    // The last use of the password is above; from here on the variable holds only NUL characters.
    password.fill(QLatin1Char('\0'));

    if (seed > 0) {
        QElapsedTimer timer;
        timer.start();
        QList<QPair<QString, qint64>> counts;
        // There are three outcomes: false with the reason in error, true with counts for the
        // records made, and true with empty counts when the database already held companies.
        if (!DemoSeeder::seed(store, seed, &counts, &error)) {
            std::fprintf(stderr, "orvane-cloud: cannot seed the database: %s\n", qPrintable(error));
            return 1;
        }
        if (counts.isEmpty()) {
            std::printf("database already holds companies: --seed ignored\n");
        } else {
            qint64 total = 0;
            QStringList parts;
            // Adds up the total and builds one "name count" part per entry: the pairs (a, 2) and
            // (b, 3) come out as 5 records and "a 2, b 3".
            for (const auto &c : counts) {
                total += c.second;
                parts << QStringLiteral("%1 %2").arg(c.first).arg(c.second);
            }
            std::printf("seeded %lld records in %lld ms (%s)\n", static_cast<long long>(total),
                        static_cast<long long>(timer.elapsed()), qPrintable(parts.join(QLatin1String(", "))));
        }
    }

    const QHostAddress address(options.host);
    if (!address.isLoopback()) {
        std::fprintf(stderr,
                     "orvane-cloud: warning: serving on %s, not a loopback address; this is a "
                     "development server\n",
                     qPrintable(options.host));
    }
    // Every connection is a descriptor: allow as many as the system lets this process have.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the program goes on with the limit it has. Done before the server takes connections,
    // so the first ones already profit.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Declared after store and faults and so destroyed before them, which keeps both alive for as
    // long as the server is.
    CloudServer server(store, faults, options);
    QString bindError;
    // The port really bound, which differs from options.port when that is 0. The line printed
    // below therefore shows this one, while the error message shows the requested one.
    const int port = server.bind(&bindError);
    if (port <= 0) {
        std::fprintf(stderr, "orvane-cloud: cannot listen on %s:%d: %s\n", qPrintable(options.host),
                     options.port, qPrintable(bindError));
        return 1;
    }
    const QString shownHost = address.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QLatin1Char('[') + options.host + QLatin1Char(']')
                                  : options.host;
    const char *scheme = options.tlsCertFile.isEmpty() ? "http" : "https";
    std::printf("listening on %s://%s:%d/\n", scheme, qPrintable(shownHost), port);
    // Standard output is held back in a buffer when it goes to a pipe or a file. Without the
    // flush, a program waiting for this line to learn the port could go on waiting while serve()
    // runs.
    std::fflush(stdout);
    return server.serve() ? 0 : 1;
}
