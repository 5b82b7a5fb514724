#pragma once

#include <QString>

// A certificate authority made for the test run, and server certificates in a directory: one the
// client should accept, and one for each way a certificate must be refused.
class TestCertificates {
public:
    enum class Kind {
        good,      // by the test authority, for localhost, 127.0.0.1 and cloud.example.test, valid now
        wrongHost, // by the test authority, for another name
        expired,   // by the test authority, valid until yesterday
        untrusted  // by an authority nobody trusts
    };
    struct Files {
        QString certificate; // PEM, the server's certificate
        QString key;         // PEM, its private key
    };

    // Writes everything into `directory`; ok() says whether it worked.
    explicit TestCertificates(const QString &directory);
    bool ok() const { return m_ok; }
    QString authorityFile() const { return m_directory + QStringLiteral("/authority.pem"); }
    Files server(Kind kind) const;

private:
    QString m_directory;
    bool m_ok = false;
};
