#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

// The driver's hold on one simulated administrator (sync_agent): its process, its data directory
// and the file its log goes to. A command is one line; its answer one JSON line.
class AgentProcess {
public:
    AgentProcess(int index, QString dataDirectory, QString logFile, QString apiUrl);
    ~AgentProcess();
    AgentProcess(const AgentProcess &) = delete;
    AgentProcess &operator=(const AgentProcess &) = delete;

    int index() const { return m_index; }
    QString name() const { return QStringLiteral("agent") + QString::number(m_index); }
    QString logFile() const { return m_logFile; }

    // Starts the process (false with the reason in lastError()).
    bool start();
    // Sends one command and waits for its answer; an answer with "error" set when none came.
    QJsonObject send(const QString &line, int timeoutMs = 180000);
    // Ends the process at once, as a crash or a power cut would (runs, lock and all).
    void kill();
    // Ends it as a person closing the window would.
    void quit();
    QString lastError() const { return m_lastError; }

private:
    int m_index;
    QString m_dataDirectory;
    QString m_logFile;
    QString m_apiUrl;
    QProcess m_process;
    QByteArray m_output;
    QString m_lastError;
};
