#pragma once

#include "generator/UiHost.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>

// A UiHost that records what a definition or a form action asked of the page.
class RecordingUiHost : public UiHost {
public:
    struct Push {
        QString route;
        RouteArguments arguments;
    };

    bool shown = true;
    QVariant pushResult; // what every pushed page closes with
    QStringList toasts;
    QList<Push> pushes;
    QStringList messages;
    QStringList questions;
    QList<QUrl> links;
    QList<QVariant> closes;

    bool isShown() const override { return shown; }
    void toast(const QString &message) override;
    QCoro::Task<QVariant> push(QString route, RouteArguments arguments) override;
    void showMessage(const QString &message) override;
    void showQuestion(const QString &message, std::function<void()> onConfirmed) override;
    void openLink(const QUrl &url) override;
    void close(const QVariant &result) override;

    // Presses "OK" on the last question asked; false when there was none.
    bool confirmLastQuestion();

private:
    std::function<void()> m_pendingConfirmation;
};
