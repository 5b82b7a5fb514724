/*
 * Runs the orvane-cloud binary as a child process on a database in a temporary directory and talks
 * to it over HTTP. start() must succeed first, because it reads the base URL, and if need be the
 * administrator password, from the server's output. The other calls build on request(), which
 * blocks in a local event loop until the answer is there. Record helpers log in anew for each
 * request, while setFaults() keeps its token until restart().
 */
#include "CloudServerProcess.h"

#include "session/SessionService.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace {

const char *const kPasswordVariable = "ORVANE_CLOUD_ADMIN_PASSWORD";

// Longer than 30 characters, as a user's password may be (up to 100).
QString randomSecret() {
    QString s;
    // Each 32-bit number gives at most seven base-36 digits (4294967295 is 1z141z3), so the text
    // never exceeds 56 characters.
    for (int i = 0; i < 8; ++i) {
        s += QString::number(QRandomGenerator::system()->generate(), 36);
    }
    return s;
}

} // namespace

CloudServerProcess::CloudServerProcess() : CloudServerProcess(Options()) {}

CloudServerProcess::CloudServerProcess(Options options) : m_options(std::move(options)) {}

CloudServerProcess::~CloudServerProcess() {
    stop();
}

// Returns true once the server has printed its address; on false, m_lastError holds the reason,
// including the output so far if the server came up wrongly.
bool CloudServerProcess::start() {
    if (!m_dir.isValid()) {
        m_lastError = QStringLiteral("no temporary directory");
        return false;
    }
    QStringList args{QStringLiteral("--listen"), m_listen,
                     QStringLiteral("--db"),     m_dir.filePath(QStringLiteral("cloud.db")),
                     QStringLiteral("--admin"),  m_options.adminLogin};
    if (m_options.seed > 0) {
        args << QStringLiteral("--seed") << QString::number(m_options.seed);
    }
    args << m_options.extraArguments;
    if (!m_options.tlsCertificate.isEmpty())
        args << QStringLiteral("--tls-cert") << m_options.tlsCertificate << QStringLiteral("--tls-key")
             << m_options.tlsKey;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A value inherited from the caller's environment would otherwise reach the server even when
    // it is meant to generate the password itself.
    env.remove(QLatin1String(kPasswordVariable));
    if (!m_options.serverGeneratesPassword) {
        // An existing password is kept, so after restart() login() still sends the one that the
        // first run was given.
        if (m_adminPassword.isEmpty())
            m_adminPassword = randomSecret();
        env.insert(QLatin1String(kPasswordVariable), m_adminPassword);
    }
    m_process.setProcessEnvironment(env);
    m_stdout.clear(); // a restart must not find the previous run's "listening on" line
    // Request lines on stderr are kept for diagnostics next to stdout.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies without its destructors (a fatal assertion) must not leave the server
    // running, holding its port and whatever descriptors it inherited.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(QStringLiteral(ORVANE_BINARY_DIR "/server/orvane-cloud"), args);
    if (!m_process.waitForStarted(10000)) {
        m_lastError = QStringLiteral("cannot start orvane-cloud: ") + m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(
        QStringLiteral("listening on (https?://127\\.0\\.0\\.1:\\d+/)"));
    static const QRegularExpression password(
        QStringLiteral("administrator password \\(shown once\\): (\\S+)"));
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(200);
        // Output is collected and searched as a whole, since a line may arrive split over two
        // reads.
        m_stdout += m_process.readAll();
        const QString text = QString::fromUtf8(m_stdout);
        const auto m = listening.match(text);
        if (m.hasMatch()) {
            m_baseUrl = m.captured(1);
            if (m_options.serverGeneratesPassword) {
                // The password is looked up in the text collected up to now, so the server has to
                // print it no later than the address.
                m_adminPassword = password.match(text).captured(1);
            }
            return true;
        }
        // Checked after the match, so a server that exits early ends the wait at once instead of
        // using up the two minutes.
        if (m_process.state() == QProcess::NotRunning) {
            break;
        }
    }
    m_lastError = QStringLiteral("orvane-cloud did not come up: ") + QString::fromUtf8(m_stdout);
    // Needed when the deadline passes with the process still running; after an early exit it does
    // nothing.
    stop();
    return false;
}

// Asks with SIGTERM first and kills after five seconds. Calling it again is harmless, which the
// destructor relies on after an explicit stop.
void CloudServerProcess::stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool CloudServerProcess::restart() {
    const QUrl url(m_baseUrl);
    stop();
    m_listen = QStringLiteral("127.0.0.1:") + QString::number(url.port());
    // Forces the next setFaults() to log in to the new process.
    m_controlToken.clear();
    return start();
}

QString CloudServerProcess::output() {
    // Nothing reads the pipe between calls, so lines printed since start() are fetched here.
    m_stdout += m_process.readAll();
    return QString::fromUtf8(m_stdout);
}

// The response body is the token itself; any status but 200, including 0 for no answer, gives an
// empty string.
QString CloudServerProcess::login() {
    const QJsonObject body{{QStringLiteral("userName"), m_options.adminLogin},
                           {QStringLiteral("password"), m_adminPassword}};
    const Reply reply = request("POST", QStringLiteral("loginadmin"), QJsonDocument(body).toJson());
    return reply.status == 200 ? QString::fromUtf8(reply.body) : QString();
}

// A status of 0 means that no HTTP answer came. An empty token sends no dbToken header, and a
// timeout of zero or less means 60 seconds.
CloudServerProcess::Reply CloudServerProcess::request(const QByteArray &method, const QString &pathAndQuery,
                                                      const QByteArray &body, const QString &token,
                                                      int transferTimeoutMs) {
    QNetworkRequest req(QUrl(m_baseUrl + pathAndQuery));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty()) {
        req.setRawHeader("dbToken", token.toUtf8());
    }
    req.setTransferTimeout(transferTimeoutMs > 0 ? transferTimeoutMs : 60000);
    if (!m_options.authorityFile.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Adds the test authority to the default ones, so the server's certificate can be verified
        // without switching verification off.
        tls.addCaCertificates(m_options.authorityFile);
        req.setSslConfiguration(tls);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_network.sendCustomRequest(req, method, body), [](QNetworkReply *r) { r->deleteLater(); });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal is gone and exec() would wait forever.
    if (!reply->isFinished()) {
        loop.exec();
    }
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply, for example after a timeout, is closed and cannot be read.
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    // 4xx and 5xx answers are answers: Qt reports them as errors from ContentAccessDenied on.
    const bool httpError = reply->error() >= QNetworkReply::ContentAccessDenied && result.status != 0;
    // A refused connection or a timeout sets networkError; a 404 does not and shows only in the
    // status.
    if (reply->error() != QNetworkReply::NoError && !httpError) {
        result.networkError = reply->errorString();
    }
    return result;
}

bool CloudServerProcess::setFaults(const QJsonObject &switches) {
    // A failed login leaves the token empty, so the next call tries again.
    if (m_controlToken.isEmpty()) {
        m_controlToken = login();
    }
    return request("POST", QStringLiteral("_control"), QJsonDocument(switches).toJson(), m_controlToken)
               .status == 200;
}

// A failed request or a body that is not an array also gives an empty array, so the caller cannot
// tell it from an empty table.
QJsonArray CloudServerProcess::records(const QString &table) {
    return QJsonDocument::fromJson(request("GET", table, {}, login()).body).array();
}

QList<QJsonObject> CloudServerProcess::records(const QString &table, const QString &key,
                                               const QJsonValue &value) {
    QList<QJsonObject> found;
    // The comparison includes the JSON type: the number 3 does not match the text "3".
    for (const QJsonValue &record : records(table))
        if (record.toObject().value(key) == value)
            found << record.toObject();
    return found;
}

// Fetches the whole table and returns the first match, or an empty object if there is none.
QJsonObject CloudServerProcess::record(const QString &table, qint64 sqlId) {
    for (const QJsonValue &value : records(table))
        if (value.toObject().value(QStringLiteral("sqlId")).toInteger() == sqlId)
            return value.toObject();
    return {};
}

bool CloudServerProcess::write(const QString &table, const QJsonArray &records) {
    return request("POST", table + QStringLiteral("/list?transaction=false"), QJsonDocument(records).toJson(),
                   login())
               .status == 200;
}

bool CloudServerProcess::renameCompanies(const QString &prefix) {
    QJsonArray renamed;
    for (const QJsonValue &value : records(QStringLiteral("admincompany"))) {
        QJsonObject company = value.toObject();
        // The name is built from the code, not from the old name, so repeated calls replace the
        // prefix: "X-" and code "A1" give "X-A1" each time.
        company.insert(QStringLiteral("name"),
                       QString(prefix + company.value(QStringLiteral("code")).toString()));
        renamed.append(company);
    }
    // With no companies nothing is sent and the result is false.
    return !renamed.isEmpty() && write(QStringLiteral("admincompany"), renamed);
}

// Returns an empty string on success and the error otherwise. The session's base URL is set only
// after a successful start, as the address is not known earlier.
QString CloudServerProcess::startForSession(std::unique_ptr<CloudServerProcess> &server, int seed) {
    Options options;
    options.seed = seed;
    server = std::make_unique<CloudServerProcess>(options);
    if (!server->start())
        return server->lastError();
    SessionService::setBaseUrl(server->baseUrl());
    return {};
}
