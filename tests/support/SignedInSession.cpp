/*
 * Brings up the cloud, then the store, then the login with its first import, and keeps the text of
 * the first failure.
 */
#include "SignedInSession.h"

#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

SignedInSession::SignedInSession(int seed) {
    m_failure = CloudServerProcess::startForSession(m_cloud, seed);
    if (!m_failure.isEmpty())
        return;
    m_store = std::make_unique<TempStore>();
    m_failure = waitForTask(SessionService::login(m_cloud->adminLogin(), m_cloud->adminPassword(), false));
    if (m_failure.isEmpty() && !BackgroundWorker::waitForAll())
        m_failure = QStringLiteral("the first import did not end");
}

SignedInSession::~SignedInSession() {
    // Workers end before the logout; m_store is null when the cloud did not come up, and then
    // nobody is signed in.
    settle();
    if (m_store)
        waitForTask(SessionService::logout());
}

bool SignedInSession::settle() {
    const bool ended = BackgroundWorker::waitForAll();
    LocalStoreExport::cancelPendingRetry();
    return ended;
}
