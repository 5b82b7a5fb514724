/*
 * Seals values under a key and the name of their place, then opens them with the right and the
 * wrong ones. A refused opening must give nullopt, not altered bytes. Some tests cut into the
 * sealed text itself, to read its nonce or to change one bit, so they depend on its layout.
 */
#include "store/SecretCipher.h"

#include <QSet>
#include <QTest>
#include <QThread>

// The sealing of secret fields: values open only with their key and place, every seal draws a
// fresh nonce, and several keys used in turn on one thread (or a key sealed on another thread)
// never mix.
class TestSecretCipher : public QObject {
    Q_OBJECT

    static QByteArray nonceOf(const QByteArray &sealed) {
        // A sealed value is the text "v1:" followed by base64; the first 12 bytes of what that
        // decodes to are the nonce.
        return QByteArray::fromBase64(sealed.mid(3)).left(12);
    }

private slots:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("plain");
        // An empty secret must open as a value that is present and empty, distinct from the
        // nullopt of a refused opening.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("password") << QByteArray("s3cret!");
        QTest::newRow("accented") << QStringLiteral("mot de passe é ü ☃").toUtf8();
        QTest::newRow("long connection string") << QByteArray(1500, 'x');
    }
    void roundTrip() {
        QFETCH(QByteArray, plain);
        const SecretCipher cipher(SecretCipher::newKey());
        const QByteArray sealed = cipher.seal(plain, "AdminServer.password");
        QVERIFY(SecretCipher::isSealed(sealed));
        QVERIFY(plain.isEmpty() || !sealed.contains(plain));
        QCOMPARE(cipher.open(sealed, "AdminServer.password"), std::optional<QByteArray>(plain));
        QCOMPARE(cipher.open(sealed, "AdminDatabase.password"), std::nullopt);
        QByteArray changed = QByteArray::fromBase64(sealed.mid(3));
        // Flips one bit of the decoded bytes, which are then encoded again, so the text stays well
        // formed and only its content is wrong.
        changed[changed.size() - 1] = char(changed.at(changed.size() - 1) ^ 1);
        QCOMPARE(cipher.open(QByteArray("v1:" + changed.toBase64()), "AdminServer.password"), std::nullopt);
    }

    void everySealHasItsOwnNonce() {
        const SecretCipher cipher(SecretCipher::newKey());
        QSet<QByteArray> nonces;
        for (int i = 0; i < 2000; ++i) // past one batch of drawn nonces
            nonces.insert(nonceOf(cipher.seal("same value", "AdminUser.password")));
        // A set keeps equal nonces once, so the full count means that no two were the same.
        QCOMPARE(nonces.size(), 2000);
    }

    void keysInTurnDoNotMix() {
        auto first = std::make_unique<SecretCipher>(SecretCipher::newKey());
        const SecretCipher second(SecretCipher::newKey());
        const QByteArray a = first->seal("alpha", "T.c");
        const QByteArray b = second.seal("beta", "T.c");
        const QByteArray a2 = first->seal("alpha 2", "T.c");
        QCOMPARE(first->open(a, "T.c"), std::optional<QByteArray>("alpha"));
        QCOMPARE(second.open(b, "T.c"), std::optional<QByteArray>("beta"));
        QCOMPARE(first->open(a2, "T.c"), std::optional<QByteArray>("alpha 2"));
        QCOMPARE(second.open(a, "T.c"), std::nullopt);
        QCOMPARE(first->open(b, "T.c"), std::nullopt);
        // A new cipher where the last one was (same address, likely) seals with its own key.
        const QByteArray oldKey = SecretCipher::newKey();
        first = std::make_unique<SecretCipher>(oldKey);
        const QByteArray c = first->seal("gamma", "T.c");
        first = std::make_unique<SecretCipher>(SecretCipher::newKey());
        QCOMPARE(first->open(c, "T.c"), std::nullopt);
        // The key decides, not the object: another cipher made with oldKey opens what the replaced
        // one sealed.
        QCOMPARE(SecretCipher(oldKey).open(c, "T.c"), std::optional<QByteArray>("gamma"));
    }

    void sealedOnAnotherThread() {
        const SecretCipher cipher(SecretCipher::newKey());
        QByteArray sealed;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { sealed = cipher.seal("from a worker", "T.c"); }));
        worker->start();
        // The wait also orders the threads: the worker writes sealed through a reference, and it
        // is read here only after the worker has ended.
        QVERIFY(worker->wait(10000));
        QCOMPARE(cipher.open(sealed, "T.c"), std::optional<QByteArray>("from a worker"));
        // Both seals use one key, so the nonces must differ across threads even for the same text
        // and place.
        QVERIFY(nonceOf(sealed) != nonceOf(cipher.seal("from a worker", "T.c")));
    }
};

QTEST_GUILESS_MAIN(TestSecretCipher)
#include "tst_secret_cipher.moc"
