#include "CloudServerProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <csignal>
#include <sys/prctl.h>

namespace {

const char *const kPasswordVariable = "ORVANE_CLOUD_ADMIN_PASSWORD";

QString randomSecret() {
    QString s;
    for (int i = 0; i < 4; ++i) {
        s += QString::number(QRandomGenerator::system()->generate(), 36);
    }
    return s;
}

} // namespace

CloudServerProcess::CloudServerProcess() : CloudServerProcess(Options()) {}

CloudServerProcess::CloudServerProcess(Options options) : options_(std::move(options)) {}

CloudServerProcess::~CloudServerProcess() {
    stop();
}

bool CloudServerProcess::start() {
    if (!dir_.isValid()) {
        lastError_ = QStringLiteral("no temporary directory");
        return false;
    }
    QStringList args{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                     QStringLiteral("--db"),     dir_.filePath(QStringLiteral("cloud.db")),
                     QStringLiteral("--admin"),  options_.adminLogin};
    if (options_.seed > 0) {
        args << QStringLiteral("--seed") << QString::number(options_.seed);
    }
    args << options_.extraArguments;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QLatin1String(kPasswordVariable));
    if (!options_.serverGeneratesPassword) {
        adminPassword_ = randomSecret();
        env.insert(QLatin1String(kPasswordVariable), adminPassword_);
    }
    process_.setProcessEnvironment(env);
    stdout_.clear(); // a restart must not find the previous run's "listening on" line
    // Request lines on stderr are kept for diagnostics next to stdout.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies without its destructors (a fatal assertion) must not leave the server
    // running, holding its port and whatever descriptors it inherited.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(QStringLiteral(ORVANE_BINARY_DIR "/server/orvane-cloud"), args);
    if (!process_.waitForStarted(10000)) {
        lastError_ = QStringLiteral("cannot start orvane-cloud: ") + process_.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    static const QRegularExpression password(
        QStringLiteral("administrator password \\(shown once\\): (\\S+)"));
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        process_.waitForReadyRead(200);
        stdout_ += process_.readAll();
        const QString text = QString::fromUtf8(stdout_);
        const auto m = listening.match(text);
        if (m.hasMatch()) {
            baseUrl_ = m.captured(1);
            if (options_.serverGeneratesPassword) {
                adminPassword_ = password.match(text).captured(1);
            }
            return true;
        }
        if (process_.state() == QProcess::NotRunning) {
            break;
        }
    }
    lastError_ = QStringLiteral("orvane-cloud did not come up: ") + QString::fromUtf8(stdout_);
    stop();
    return false;
}

void CloudServerProcess::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString CloudServerProcess::output() {
    stdout_ += process_.readAll();
    return QString::fromUtf8(stdout_);
}

QString CloudServerProcess::login() {
    const QJsonObject body{{QStringLiteral("userName"), options_.adminLogin},
                           {QStringLiteral("password"), adminPassword_}};
    const Reply reply = request("POST", QStringLiteral("loginadmin"), QJsonDocument(body).toJson());
    return reply.status == 200 ? QString::fromUtf8(reply.body) : QString();
}

CloudServerProcess::Reply CloudServerProcess::request(const QByteArray &method, const QString &pathAndQuery,
                                                      const QByteArray &body, const QString &token,
                                                      int transferTimeoutMs) {
    QNetworkRequest req(QUrl(baseUrl_ + pathAndQuery));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty()) {
        req.setRawHeader("dbToken", token.toUtf8());
    }
    req.setTransferTimeout(transferTimeoutMs > 0 ? transferTimeoutMs : 60000);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network_.sendCustomRequest(req, method, body), [](QNetworkReply *r) { r->deleteLater(); });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec();
    }
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    // 4xx and 5xx answers are answers: Qt reports them as errors from ContentAccessDenied on.
    const bool httpError = reply->error() >= QNetworkReply::ContentAccessDenied && result.status != 0;
    if (reply->error() != QNetworkReply::NoError && !httpError) {
        result.networkError = reply->errorString();
    }
    return result;
}

bool CloudServerProcess::setFaults(const QJsonObject &switches) {
    if (controlToken_.isEmpty()) {
        controlToken_ = login();
    }
    return request("POST", QStringLiteral("_control"), QJsonDocument(switches).toJson(), controlToken_)
               .status == 200;
}
