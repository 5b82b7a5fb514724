#pragma once

// The reference cloud of the benchmarks: orvane-cloud from the same build, seeded, on a loopback
// port, with a fresh administrator password. Ended with the object.

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

class BenchCloud {
public:
    ~BenchCloud() {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }

    // Starts it with `companies` seeded companies (and further options, such as a certificate for
    // HTTPS); false when it does not come up.
    bool start(int companies, const QStringList &extraArguments = {}) {
        m_password = QString::number(QRandomGenerator::system()->generate64(), 36) +
                     QString::number(QRandomGenerator::system()->generate64(), 36);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_CLOUD_ADMIN_PASSWORD"), m_password);
        m_server.setProcessEnvironment(env);
        m_server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../server/orvane-cloud"),
                       QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                   QStringLiteral("--db"), m_dir.filePath(QStringLiteral("cloud.db")),
                                   QStringLiteral("--seed"), QString::number(companies),
                                   QStringLiteral("--quiet")} +
                           extraArguments);
        QByteArray output;
        static const QRegularExpression listening(
            QStringLiteral("listening on (https?://127\\.0\\.0\\.1:\\d+/)"));
        while (m_baseUrl.isEmpty() && m_server.waitForReadyRead(600000)) {
            output += m_server.readAllStandardOutput();
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch())
                m_baseUrl = match.captured(1);
        }
        return !m_baseUrl.isEmpty();
    }

    const QString &baseUrl() const { return m_baseUrl; }
    const QString &password() const { return m_password; } // never printed

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_baseUrl;
    QString m_password;
};
