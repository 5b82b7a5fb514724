#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The proxy a cloud call goes through: the platform's (the desktop's settings, else the
// environment's https_proxy, http_proxy and no_proxy), never one for this computer's own
// addresses. Only HTTP proxies are spoken (a request in absolute form for http://, a CONNECT
// tunnel for https://). A proxy that asks for a password gets the one given for this run of the
// program: by the window after asking the user, by orvane-sync from a file, or written in the
// proxy's address (http://user:password@host:port). Kept in memory only.
namespace CloudProxy {

struct Proxy {
    QString host; // "" when the call goes direct
    quint16 port = 0;
    QByteArray authorization; // the Proxy-Authorization value, "" when none is known
    bool isDirect() const { return host.isEmpty(); }
};

// localhost, 127.0.0.0/8 or ::1.
bool isThisComputer(const QString &host);

// Whether a no_proxy list sends a call to that address direct, read as curl reads it: names
// separated by commas or blanks; "*" alone for every address; a name for itself and every name
// below it ("example.com" and ".example.com" both for example.com and www.example.com, not for
// notexample.com), compared without case; "name:port" for that port only; an IP address for
// itself.
bool bypasses(const QString &noProxy, const QUrl &url);

// The proxy for a call to that address, with what to answer its password request. The
// environment's no_proxy (else NO_PROXY) is applied here: the platform's lookup does not always.
Proxy forUrl(const QUrl &url);

struct Credentials {
    QString user;
    QString password;
    bool isEmpty() const { return user.isEmpty(); }
};
void setCredentials(const Credentials &credentials);
Credentials credentials();
// Reads "user:password" from the first line of a file; false, with the reason, when it holds none.
bool readCredentialsFile(const QString &path, QString *error);
// Whether a proxy refused a call for want of a password since the last setCredentials.
bool credentialsAsked();
void noteRefused();

} // namespace CloudProxy
