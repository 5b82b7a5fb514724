/*
 * Checks PasswordHasher from both sides: verify against a fixed salt, iteration count and hash,
 * and hash followed by verify for new credentials.
 */
#include "PasswordHasher.h"

#include <QTest>

// Stored credentials are PBKDF2-HMAC-SHA256: one from a known vector verifies (cloud databases
// written by an earlier build keep working), and a fresh one verifies only its own password.
class TestPasswordHasher : public QObject {
    Q_OBJECT
private slots:
    void verify_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "password" << true;
        QTest::newRow("other case") << "Password" << false;
        QTest::newRow("empty") << "" << false;
    }
    void verify() {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // Salt, iteration count and hash belong together: verify has to derive from the stored
        // values, so changing any one of them breaks the "right" row.
        StoredCredential known;
        known.salt = "salt";
        known.iterations = 4096;
        known.hash = QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QCOMPARE(PasswordHasher::verify(password, known), accepted);
    }

    void freshCredentials() {
        const StoredCredential a = PasswordHasher::hash(QStringLiteral("s3cret"), 1000);
        const StoredCredential b = PasswordHasher::hash(QStringLiteral("s3cret"), 1000);
        // Hashing the same password twice must draw a new salt, which in turn makes the hashes
        // differ.
        QVERIFY(a.salt != b.salt);
        QVERIFY(a.hash != b.hash);
        QVERIFY(PasswordHasher::verify(QStringLiteral("s3cret"), a));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("s3cret!"), a));
        // Salt and hash stay valid here, so the refusal can come only from the iteration count of
        // zero.
        StoredCredential none = a;
        none.iterations = 0;
        QVERIFY(!PasswordHasher::verify(QStringLiteral("s3cret"), none));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHasher)
#include "tst_PasswordHasher.moc"
