#pragma once

#include "Misbehaviour.h"

#include <QJsonObject>
#include <QString>
#include <mutex>
#include <optional>

// Switches that make the server misbehave on purpose, so that clients' failure paths can be tested
// against a real peer. Set at start from the command line or at run time through POST /_control.
class FaultSwitches {
public:
    struct Decision {
        int delayMs = 0;
        bool stopped = false;
        std::optional<int> failStatus;
        QString failBody;
        bool drop = false;
        std::optional<Misbehaviour> misbehave;
    };

    // Called once per request (the control endpoint excepted); `target` is the first path segment,
    // e.g. "admincompany" for both GET /admincompany and POST /admincompany/list.
    Decision onRequest(const QString &target);

    // Applies a control document (see CloudServer's --help text); false with `error` when refused,
    // in which case nothing changed.
    bool apply(const QJsonObject &control, QString *error);
    QJsonObject state();

    void setDelay(int ms);
    void setStopped(bool stopped);
    void armFail(int nth, int status, const QString &body, const QString &target);
    void armDrop(int nth, const QString &target);

private:
    struct Armed {
        int remaining = 0; // matching requests still to let through, plus one
        QString target;    // "" matches every request
        int status = 0;
        QString body;
        int times = 1; // matching requests in a row that get the fault from then on
    };
    static bool hit(std::optional<Armed> &armed, const QString &target);

    std::mutex m_mutex;
    int m_delayMs = 0;
    bool m_stopped = false;
    std::optional<Armed> m_fail;
    std::optional<Armed> m_drop;
    std::optional<Misbehaviour> m_misbehave;
};
