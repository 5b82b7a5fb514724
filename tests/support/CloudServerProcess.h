#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Runs the built orvane-cloud on 127.0.0.1 with an ephemeral port and a database in a temporary
// directory, for tests that need a real cloud peer. The process is stopped by the destructor.
class CloudServerProcess {
public:
    struct Options {
        int seed = 0;
        QString adminLogin = QStringLiteral("admin");
        // Let the server generate the administrator password and read it from its output,
        // instead of handing it one through the environment.
        bool serverGeneratesPassword = false;
        QStringList extraArguments;
        // HTTPS with this certificate and key; the helper's own calls trust `authorityFile`.
        QString tlsCertificate;
        QString tlsKey;
        QString authorityFile;
    };

    struct Reply {
        int status = 0; // 0 when no HTTP answer arrived
        QByteArray body;
        QString networkError; // "" when the transfer completed
    };

    CloudServerProcess();
    explicit CloudServerProcess(Options options);
    ~CloudServerProcess();
    CloudServerProcess(const CloudServerProcess &) = delete;
    CloudServerProcess &operator=(const CloudServerProcess &) = delete;

    // Starts the server and waits for its "listening on" line; false (with the reason in
    // lastError()) when it did not come up.
    bool start();
    void stop();
    // Stops the server and starts it again on the same address with the same database and
    // password, as an operator restarts it: every session token it handed out is forgotten.
    bool restart();

    QString baseUrl() const { return m_baseUrl; } // ends with "/"
    QString adminLogin() const { return m_options.adminLogin; }
    QString adminPassword() const { return m_adminPassword; }
    QString lastError() const { return m_lastError; }
    QString output(); // what the server printed so far

    // A fresh token of the administrator, "" when the login failed.
    QString login();

    // One blocking HTTP call to baseUrl() + pathAndQuery, with "dbToken" set when a token is given.
    // `transferTimeoutMs` 0 waits up to 60 seconds.
    Reply request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                  const QString &token = {}, int transferTimeoutMs = 0);

    // Every record of that table in the cloud, read with a fresh administrator token.
    QJsonArray records(const QString &table);
    // The records of that table whose field `key` holds `value`.
    QList<QJsonObject> records(const QString &table, const QString &key, const QJsonValue &value);
    // The cloud's record of that table with that SQL id; empty when there is none.
    QJsonObject record(const QString &table, qint64 sqlId);
    // Writes the records into the cloud as another administrator's client does (POST
    // table/list); true on 200.
    bool write(const QString &table, const QJsonArray &records);
    // Another administrator renames every company to `prefix` followed by its code, so that the
    // next import has work to do; false when there was none or the write failed.
    bool renameCompanies(const QString &prefix);

    // Starts a cloud seeded with `seed` companies into `server` and points the session at it;
    // answers the reason when it does not come up, else "".
    static QString startForSession(std::unique_ptr<CloudServerProcess> &server, int seed);

    // POST _control with the administrator's token; true on 200.
    bool setFaults(const QJsonObject &switches);

private:
    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_stdout;
    QString m_baseUrl;
    QString m_adminPassword;
    QString m_controlToken;
    QString m_listen = QStringLiteral("127.0.0.1:0");
    QString m_lastError;
    QNetworkAccessManager m_network;
};
