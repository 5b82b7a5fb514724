#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>
#include <memory>

class UiHost;

// A message prepared for the user's own mail program.
struct EmailMessage {
    QStringList recipients;    // only the first one is used
    QStringList ccRecipients;  // the first one gets a copy
    QStringList bccRecipients; // carried, not used
    QString subject;
    QString body;
    QStringList attachmentPaths; // carried, not used
};

// The client sends no e-mail itself: it hands a "mailto:" link to the user's mail program, where
// the user reviews and sends it.
class EmailService {
public:
    static QCoro::Task<> sendEmailMessage(std::shared_ptr<UiHost> host, EmailMessage message);
    static QCoro::Task<> sendEmailMacOSWindowsLinux(std::shared_ptr<UiHost> host, QString body,
                                                    QStringList recipients, QString subject,
                                                    QStringList ccRecipients = {});
    // "mailto:" + first recipient + "?subject=" + subject + "&body=" + body, each value encoded,
    // followed by "&cc=" + the copy's recipient when there is one.
    static QUrl mailtoLink(const QString &recipient, const QString &subject, const QString &body,
                           const QString &cc = QString());
};
