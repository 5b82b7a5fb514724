/*
 * Sends one message through EmailService to a host that records the links it is asked to open,
 * then takes the mailto link apart to check that no character was lost or misread on the way.
 */
#include "RecordingUiHost.h"
#include "base/TaskWait.h"
#include "generator/EmailService.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QUrlQuery>

class TestEmail : public QObject {
    Q_OBJECT
private slots:
    void everyValueArrivesUnchanged() {
        const auto host = std::make_shared<RecordingUiHost>();
        EmailMessage message;
        // Only the first address may end up in the link.
        message.recipients = {QStringLiteral("anne+test@example.com"), QStringLiteral("second@example.com")};
        message.subject = QStringLiteral("Vos accès & mot de passe ?");
        // The literal %20 must come back as those three characters, not as a space.
        message.body = QStringLiteral("Bonjour Zoë,\nlogin: a&b=c\npassword: x?y#z%20\n");
        waitForTask(EmailService::sendEmailMessage(host, message));

        QCOMPARE(host->links.size(), 1);
        const QUrl link = host->links.first();
        QCOMPARE(link.scheme(), QStringLiteral("mailto"));
        const QByteArray encoded = link.toEncoded();
        QVERIFY2(encoded.startsWith("mailto:anne%2Btest%40example.com?subject="), encoded.constData());
        QVERIFY(!encoded.contains("second"));
        // Reading the link back as a mail program does gives the very same texts.
        const QUrlQuery query(link.query(QUrl::FullyEncoded));
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), message.subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), message.body);
        // An unescaped & in either text would have split it into a third item.
        QCOMPARE(query.queryItems().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"
