#pragma once

#include "AgentProcess.h"
#include "CloudServerProcess.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <random>
#include <vector>

// A randomized run of several administrators against one cloud: from a seed, random saves of
// random fields, deletes, creations, imports, exports, automatic runs, restarts, conflict choices
// and faults of the cloud (delays, 5xx, dropped connections). Then the faults stop, every conflict
// is chosen by one fixed rule (the cloud's value), and the run checks that every store and the
// cloud hold the same records, that no saved edit disappeared without being shown as a conflict,
// that no administrator was shown a conflict with its own edit, and that no SQL id is doubled.
// The seed fixes the operations; their timing against the background runs is the machine's.
class ConvergenceRun {
public:
    struct Options {
        quint32 seed = 1;
        int steps = 60;
        int agents = 2;
        bool verbose = false; // every operation printed as it goes
    };

    explicit ConvergenceRun(Options options);
    ~ConvergenceRun();

    // The problems found, empty when the run converged cleanly; a failure to set up is one too.
    QStringList run();
    // The operations done, one line each, for the story of a failed seed.
    const QStringList &story() const { return m_story; }
    QString directory() const { return m_dir.path(); }
    // Keeps the data directories and the agents' logs after the run.
    void keep() { m_dir.setAutoRemove(false); }

private:
    struct Save {
        int agent;
        int step;
        QString value;
    };

    bool setUp(QStringList &problems);
    void step(int number);
    void finish(QStringList &problems);
    void check(QStringList &problems);

    QJsonObject send(int agent, const QString &line);
    void note(const QString &line);
    void restart(int agent);
    void setFault();
    QString table();
    qint64 pickRecord(const QString &table);

    Options m_options;
    std::mt19937 m_random;
    QTemporaryDir m_dir;
    std::unique_ptr<CloudServerProcess> m_cloud;
    std::vector<std::unique_ptr<AgentProcess>> m_agents;
    int m_step = 0;
    QStringList m_story;
    QHash<QString, QList<qint64>> m_sqlIds;  // by table: the records the cloud held at the start
    QStringList m_created;                   // names of the companies an agent created
    QHash<QString, QList<Save>> m_saves;     // by "Collection:sqlId:field"
    QHash<QString, int> m_conflictSeen;      // by "Collection:sqlId:field": the latest step shown
    QHash<QString, QSet<int>> m_conflictOn;  // by the same key: the agents that showed it
    QHash<int, QStringList> m_openConflicts; // by agent: what its latest answer showed
    QStringList m_agentErrors;
};
