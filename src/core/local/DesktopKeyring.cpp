/*
 * Moves a data key between the program and the desktop's secret store. StoreKey gets two plain
 * functions, one reading and one writing, and both hand a keychain job to run(), which makes the
 * asynchronous job look like an ordinary call. The key travels as base64 text and is decoded on
 * the way back. While a call waits, the thread's event loop keeps running, so other events can be
 * handled before it returns.
 */
#include "DesktopKeyring.h"

#include "store/StoreKey.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("Orvane Admin");
constexpr int kAnswerTimeoutMs = 15000;

struct Outcome {
    // Stays false when the time limit ends the wait, which keeps a silent job apart from one that
    // answered with an error.
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QByteArray data;
};

// Runs a job to its end in a loop of this thread; a job that does not answer in time is left to
// end on its own (it deletes itself), and counts as failed.
template <class Job> std::shared_ptr<Outcome> run(Job *job) {
    // Shared with the handler below, so that the result does not depend on which of the two lets
    // go of it first.
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    // The loop is also the context object: once it is destroyed on return, Qt drops the
    // connection, and a job ending late cannot call quit() on a dead loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job *ended) {
        outcome->finished = true;
        outcome->error = ended->error();
        outcome->errorText = ended->errorString();
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(ended))
            outcome->data = reading->binaryData();
        loop.quit();
    });
    QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    loop.exec();
    if (!outcome->finished)
        outcome->errorText = QStringLiteral("no answer");
    return outcome;
}

StoreKey::KeyringAnswer readKey(const QString &entry) {
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(entry);
    const std::shared_ptr<Outcome> outcome = run(job);
    StoreKey::KeyringAnswer answer;
    if (outcome->finished && outcome->error == QKeychain::NoError) {
        answer.status = StoreKey::KeyringAnswer::Status::found;
        answer.key = QByteArray::fromBase64(outcome->data);
        outcome->data.fill('\0');
    } else if (outcome->finished && outcome->error == QKeychain::EntryNotFound) {
        answer.status = StoreKey::KeyringAnswer::Status::notFound;
    } else {
        answer.error = outcome->errorText;
    }
    return answer;
}

QString writeKey(const QString &entry, const QByteArray &key) {
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(entry);
    job->setBinaryData(key.toBase64());
    const std::shared_ptr<Outcome> outcome = run(job);
    if (outcome->finished && outcome->error == QKeychain::NoError)
        return {};
    // An empty answer means success, so a failure without a text of its own must still return some
    // words.
    return outcome->errorText.isEmpty() ? QStringLiteral("refused") : outcome->errorText;
}
} // namespace

void DesktopKeyring::install() {
    StoreKey::setKeyring(StoreKey::Keyring{&readKey, &writeKey});
}
