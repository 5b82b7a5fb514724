#pragma once

#include "GenArguments.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

// What a screen definition and the form actions may ask of the page they run for. The widget side
// implements it per page; tests use a recording fake. A host outlives its page: once the page is
// closed, isShown() answers false and callers stop after their waits.
class UiHost {
public:
    virtual ~UiHost() = default;

    // The page has not been closed in the meantime.
    virtual bool isShown() const = 0;
    // A transient message that disappears by itself.
    virtual void toast(const QString &message) = 0;
    // Pushes a route on top of this page; completes with the result the pushed page closed with
    // (an invalid QVariant when it closed without one).
    virtual QCoro::Task<QVariant> push(QString route, RouteArguments arguments) = 0;
    // A pop-up with the message and one "OK" button that closes it.
    virtual void showMessage(const QString &message) = 0;
    // A pop-up with the message, "OK" (runs onConfirmed) and "CANCEL".
    virtual void showQuestion(const QString &message, std::function<void()> onConfirmed) = 0;
    // Hands a link (e.g. "mailto:") to the platform.
    virtual void openLink(const QUrl &url) = 0;
    // Closes this page, handing the result to the page below.
    virtual void close(const QVariant &result) = 0;
};
