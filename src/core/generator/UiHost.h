#pragma once

#include "GenArguments.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <utility>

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

    // One save of the page's record at a time: a save asked for while one is on its way (a double
    // click, Enter, a button that saves before opening a list) is refused, so that nothing is
    // created twice. beginSave answers whether this one may go; endSave ends it.
    bool beginSave() { return !std::exchange(m_saving, true); }
    void endSave() { m_saving = false; }

private:
    bool m_saving = false;
};
