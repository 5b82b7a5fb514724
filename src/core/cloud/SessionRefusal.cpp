/*
 * Brings refusals reported from any thread to the application's thread, where take() drops those
 * of an old token and repeats, then emits refused() once per token.
 */
#include "SessionRefusal.h"

#include "base/ApiParam.h"
#include "local/LogService.h"

#include <QCoreApplication>

SessionRefusal &SessionRefusal::instance() {
    // Never deleted, so a late report still finds its object.
    static SessionRefusal *refusal = new SessionRefusal();
    return *refusal;
}

SessionRefusal::SessionRefusal() {
    moveToThread(QCoreApplication::instance()->thread());
}

void SessionRefusal::report(const QString &token) {
    if (token.isEmpty())
        return;
    SessionRefusal &refusal = instance();
    // Queued even from the same thread, so refused() is never emitted inside the failing call.
    QMetaObject::invokeMethod(
        &refusal, [&refusal, token] { refusal.take(token); }, Qt::QueuedConnection);
}

void SessionRefusal::take(const QString &token) {
    // Compared on this thread, whose parameters are the session's.
    if (token != ApiParam::current().dbToken)
        return;
    if (m_refusedToken == token)
        return;
    m_refusedToken = token;
    LogService::warning(
        QStringLiteral("-> the cloud no longer knows this session: waiting for a new sign-in"));
    emit refused();
}

bool SessionRefusal::isRefused() const {
    const QString &token = ApiParam::current().dbToken;
    return !token.isEmpty() && token == m_refusedToken;
}
