/*
 * Answers UI requests at once by appending them to public lists; only a question leaves work
 * behind, its callback, which waits for confirmLastQuestion().
 */
#include "RecordingUiHost.h"

void RecordingUiHost::toast(const QString &message) {
    toasts << message;
}

QCoro::Task<QVariant> RecordingUiHost::push(QString route, RouteArguments arguments) {
    pushes << Push{route, arguments};
    co_return pushResult;
}

void RecordingUiHost::showMessage(const QString &message) {
    messages << message;
}

void RecordingUiHost::showQuestion(const QString &message, std::function<void()> onConfirmed) {
    questions << message;
    m_pendingConfirmation = std::move(onConfirmed);
}

void RecordingUiHost::openLink(const QUrl &url) {
    links << url;
}

void RecordingUiHost::close(const QVariant &result) {
    closes << result;
}

bool RecordingUiHost::confirmLastQuestion() {
    if (!m_pendingConfirmation)
        return false;
    // Taken out and cleared before the call, so a question asked by the callback stays pending for
    // the next press.
    auto confirmation = std::move(m_pendingConfirmation);
    m_pendingConfirmation = nullptr;
    confirmation();
    return true;
}
