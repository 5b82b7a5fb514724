#include "EmailService.h"

#include "UiHost.h"
#include "local/LogService.h"

QUrl EmailService::mailtoLink(const QString &recipient, const QString &subject, const QString &body,
                              const QString &cc) {
    QByteArray link = "mailto:" + QUrl::toPercentEncoding(recipient) +
                      "?subject=" + QUrl::toPercentEncoding(subject) +
                      "&body=" + QUrl::toPercentEncoding(body);
    // The mail program fills its copy field from the link, so that a copy the message asks for is
    // sent with it.
    if (!cc.isEmpty())
        link += "&cc=" + QUrl::toPercentEncoding(cc);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QCoro::Task<> EmailService::sendEmailMessage(std::shared_ptr<UiHost> host, EmailMessage message) {
    auto sending = sendEmailMacOSWindowsLinux(host, message.body, message.recipients, message.subject,
                                              message.ccRecipients);
    co_await sending;
}

QCoro::Task<> EmailService::sendEmailMacOSWindowsLinux(std::shared_ptr<UiHost> host, QString body,
                                                       QStringList recipients, QString subject,
                                                       QStringList ccRecipients) {
    LogService::info(QStringLiteral("sendEmailMacOS"));
    // Whether a mail program opened is not known here; the user sees it, or not.
    if (host)
        host->openLink(mailtoLink(recipients.value(0), subject, body, ccRecipients.value(0)));
    co_return;
}
