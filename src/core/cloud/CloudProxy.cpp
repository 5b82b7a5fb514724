#include "CloudProxy.h"

#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxyFactory>
#include <QRegularExpression>

namespace CloudProxy {
namespace {
QMutex g_mutex;
Credentials g_credentials;
bool g_asked = false;

// The user and password written in the environment's address of that proxy, if any.
Credentials fromEnvironment(const QNetworkProxy &proxy) {
    for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        const QUrl url(QString::fromLocal8Bit(qgetenv(name)));
        if (url.isValid() && !url.userName().isEmpty() &&
            url.host().compare(proxy.hostName(), Qt::CaseInsensitive) == 0 && url.port(80) == proxy.port())
            return {url.userName(), url.password()};
    }
    return {};
}

} // namespace

bool isThisComputer(const QString &host) {
    const QHostAddress address(host);
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}

bool bypasses(const QString &noProxy, const QUrl &url) {
    const QString host = url.host().toLower();
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (QString entry : noProxy.split(separators, Qt::SkipEmptyParts)) {
        if (entry == QLatin1String("*"))
            return true;
        entry = entry.toLower();
        // "name:port", "[v6]:port"; a bare IPv6 address has colons of its own.
        const qsizetype colon = entry.startsWith(u'[')   ? entry.indexOf(QLatin1String("]:")) + 1
                                : entry.count(u':') == 1 ? entry.indexOf(u':')
                                                         : -1;
        if (colon > 0) {
            bool isPort = false;
            const int wanted = entry.mid(colon + 1).toInt(&isPort);
            if (!isPort || wanted != port)
                continue;
            entry.truncate(colon);
        }
        if (entry.startsWith(u'[') && entry.endsWith(u']'))
            entry = entry.mid(1, entry.size() - 2);
        if (entry.startsWith(u'.'))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        if (host == entry || (host.endsWith(entry) && host.at(host.size() - entry.size() - 1) == u'.'))
            return true;
    }
    return false;
}

Proxy forUrl(const QUrl &url) {
    if (isThisComputer(url.host()))
        return {};
    QByteArray noProxy = qgetenv("no_proxy");
    if (!qEnvironmentVariableIsSet("no_proxy"))
        noProxy = qgetenv("NO_PROXY");
    if (bypasses(QString::fromLocal8Bit(noProxy), url))
        return {};
    for (const QNetworkProxy &found : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url))) {
        if (found.type() == QNetworkProxy::NoProxy || found.type() == QNetworkProxy::DefaultProxy)
            return {};
        if (found.type() != QNetworkProxy::HttpProxy)
            continue;
        Credentials given = credentials();
        if (given.isEmpty())
            given = {found.user(), found.password()};
        if (given.isEmpty())
            given = fromEnvironment(found);
        Proxy proxy{found.hostName(), found.port(), {}};
        if (!given.isEmpty())
            proxy.authorization = "Basic " + (given.user + u':' + given.password).toUtf8().toBase64();
        return proxy;
    }
    return {};
}

void setCredentials(const Credentials &credentials) {
    QMutexLocker lock(&g_mutex);
    g_credentials = credentials;
    g_asked = false;
}

Credentials credentials() {
    QMutexLocker lock(&g_mutex);
    return g_credentials;
}

bool credentialsAsked() {
    QMutexLocker lock(&g_mutex);
    return g_asked;
}

void noteRefused() {
    QMutexLocker lock(&g_mutex);
    g_asked = true;
}

bool readCredentialsFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the proxy credentials file ") + path;
        return false;
    }
    const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0) {
        *error = QStringLiteral("the proxy credentials file holds no \"user:password\" line");
        return false;
    }
    setCredentials({line.left(colon), line.mid(colon + 1)});
    return true;
}

} // namespace CloudProxy
