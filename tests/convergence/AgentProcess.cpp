/*
 * Runs one sync agent as a child process and talks to it in lines over its standard input and
 * output. start() launches it, send() writes a command and blocks until a whole line has come
 * back, and kill() and quit() end it. The same object can be started again after its process has
 * ended, on the same data directory.
 */
#include "AgentProcess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <csignal>
#include <sys/prctl.h>

AgentProcess::AgentProcess(int index, QString dataDirectory, QString logFile, QString apiUrl)
    : m_index(index), m_dataDirectory(std::move(dataDirectory)), m_logFile(std::move(logFile)),
      m_apiUrl(std::move(apiUrl)) {}

AgentProcess::~AgentProcess() {
    kill();
}

bool AgentProcess::start() {
    // Output left over from a killed process would otherwise be taken for the answer to the new
    // one's first command.
    m_output.clear();
    m_process.setStandardErrorFile(m_logFile, QIODevice::Append);
    // Runs in the child before the agent's program: the kernel kills the agent when the driver
    // dies, so a crashed test leaves none behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Another build's agent (ORVANE_SYNC_AGENT) runs the same operations on that build's engines.
    const QString program =
        qEnvironmentVariable("ORVANE_SYNC_AGENT", QStringLiteral(ORVANE_BINARY_DIR "/tests/sync_agent"));
    m_process.start(program, {QStringLiteral("--name"), name(), QStringLiteral("--data-dir"), m_dataDirectory,
                              QStringLiteral("--api-url"), m_apiUrl});
    if (!m_process.waitForStarted(10000)) {
        m_lastError = QStringLiteral("cannot start sync_agent: ") + m_process.errorString();
        return false;
    }
    return true;
}

QJsonObject AgentProcess::send(const QString &line, int timeoutMs) {
    m_process.write(line.toUtf8() + '\n');
    QDeadlineTimer deadline(timeoutMs);
    qsizetype end = -1;
    while ((end = m_output.indexOf('\n')) < 0) {
        if (m_process.state() != QProcess::Running)
            return {{QStringLiteral("error"), QStringLiteral("the agent has ended")}};
        if (deadline.hasExpired())
            return {{QStringLiteral("error"), QStringLiteral("no answer in time")}};
        // Waiting also pushes the written command out, as no event loop runs here. The short
        // slices let the loop notice an ended agent or a passed deadline.
        m_process.waitForReadyRead(100);
        m_output += m_process.readAllStandardOutput();
    }
    const QByteArray answer = m_output.left(end);
    m_output.remove(0, end + 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (!document.isObject())
        return {{QStringLiteral("error"),
                 QString(QStringLiteral("not an answer: ") + QString::fromUtf8(answer))}};
    return document.object();
}

void AgentProcess::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting until the process is gone lets start() be called right afterwards.
    m_process.waitForFinished(10000);
}

void AgentProcess::quit() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("quit"), 60000);
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000))
        kill();
}
