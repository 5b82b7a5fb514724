/*
 * Sends a message by building a mailto link from its fields and handing it to the host to open;
 * nothing is sent from here, and the task ends without a result.
 */
#include "EmailService.h"

#include "UiHost.h"
#include "local/LogService.h"

QUrl EmailService::mailtoLink(const QString &recipient, const QString &subject, const QString &body) {
    // Each field is encoded by itself, so its text cannot pass for link syntax: "A&B" becomes
    // "A%26B" and does not start a new field.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(recipient) +
                            "?subject=" + QUrl::toPercentEncoding(subject) +
                            "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QCoro::Task<> EmailService::sendEmailMessage(UiHost &host, EmailMessage message) {
    auto sending = sendEmailMacOSWindowsLinux(host, message.body, message.recipients, message.subject);
    co_await sending;
}

QCoro::Task<> EmailService::sendEmailMacOSWindowsLinux(UiHost &host, QString body, QStringList recipients,
                                                       QString subject) {
    LogService::info(QStringLiteral("sendEmailMacOS"));
    // Whether a mail program opened is not known here; the user sees it, or not.
    host.openLink(mailtoLink(recipients.value(0), subject, body));
    co_return;
}
