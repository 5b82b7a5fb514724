/*
 * Keeps a small set of armed faults behind one mutex and works out, request by request, which of
 * them apply. Control documents go through apply, which checks the whole document before it takes
 * the lock and stores anything; the setters and arm functions store single values directly.
 * onRequest then reads that state and counts the armed faults down, so asking for a decision also
 * changes what later requests get. The caller receives a copied Decision and has to carry it out
 * itself.
 */
#include "FaultSwitches.h"

namespace {

// Reads the optional "nth" of a fault. A missing key means 1, the very next matching request.
// Zero, negatives, fractions such as 1.5 and non-numbers all end up below 1 and are refused,
// because toInt(0) gives 0 for whatever is not a whole number.
bool readNth(const QJsonObject &o, int *nth, QString *error) {
    const QJsonValue v = o.value(QLatin1String("nth"));
    *nth = v.isUndefined() ? 1 : v.toInt(0);
    if (*nth < 1) {
        *error = QStringLiteral("\"nth\" must be an integer from 1");
        return false;
    }
    return true;
}

} // namespace

// Counts one matching request against an armed fault and tells whether the fault is due. The
// caller must hold m_mutex, and after a true result must disarm or rearm the fault: the counter is
// then used up, so the next match would fire again.
bool FaultSwitches::hit(std::optional<Armed> &armed, const QString &target) {
    if (!armed || !(armed->target.isEmpty() || armed->target == target)) {
        return false;
    }
    // With nth = 3 the counter goes 3, 2, 1, 0: two matching requests pass and the third is hit.
    // Requests for another target have returned above and don't count.
    if (--armed->remaining > 0) {
        return false;
    }
    return true;
}

FaultSwitches::Decision FaultSwitches::onRequest(const QString &target) {
    std::lock_guard lock(m_mutex);
    Decision d;
    d.delayMs = m_delayMs;
    d.stopped = m_stopped;
    // Fail and drop have separate counters and both are checked on each request, even while the
    // server is stopped, so one decision can carry both.
    if (hit(m_fail, target)) {
        d.failStatus = m_fail->status;
        d.failBody = m_fail->body;
        // The status and body are copied first because the reset destroys them. With nth 3 and
        // times 2, the third match leaves times at 1 and sets remaining to 1, so the fourth match
        // fails too; that one brings times to 0 and disarms the fault.
        if (--m_fail->times > 0)
            m_fail->remaining = 1;
        else
            m_fail.reset();
    }
    if (hit(m_drop, target)) {
        d.drop = true;
        m_drop.reset();
    }
    // Unlike fail and drop, this one isn't used up: it stays in force for matching requests until
    // a control document replaces or clears it.
    if (m_misbehave && m_misbehave->matches(target)) {
        d.misbehave = m_misbehave;
    }
    return d;
}

bool FaultSwitches::apply(const QJsonObject &control, QString *error) {
    static const QStringList known{QStringLiteral("reset"),   QStringLiteral("delayMs"),
                                   QStringLiteral("stopped"), QStringLiteral("fail"),
                                   QStringLiteral("drop"),    QStringLiteral("misbehave")};
    // A misspelt key refuses the whole document instead of being skipped, so a test can't run
    // believing that a fault is armed.
    for (auto it = control.begin(); it != control.end(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown switch \"%1\"").arg(it.key());
            return false;
        }
    }
    // Validate everything before changing anything.
    const QJsonValue delay = control.value(QLatin1String("delayMs"));
    // toInt(-1) turns fractions and numbers too large for an int into -1, so they fail the same
    // test as negative delays.
    if (!delay.isUndefined() && (!delay.isDouble() || delay.toInt(-1) < 0 || delay.toInt() > 600000)) {
        *error = QStringLiteral("\"delayMs\" must be an integer from 0 to 600000");
        return false;
    }
    const QJsonValue stopped = control.value(QLatin1String("stopped"));
    if (!stopped.isUndefined() && !stopped.isBool()) {
        *error = QStringLiteral("\"stopped\" must be a boolean");
        return false;
    }
    // Built in a local first. It stays empty for null, which later disarms the fault, while an
    // absent key leaves the current one alone.
    std::optional<Armed> fail;
    const QJsonValue failValue = control.value(QLatin1String("fail"));
    if (failValue.isObject()) {
        const QJsonObject o = failValue.toObject();
        Armed a;
        if (!readNth(o, &a.remaining, error)) {
            return false;
        }
        a.times = o.value(QLatin1String("times")).toInt(1);
        if (a.times < 1) {
            *error = QStringLiteral("\"times\" must be an integer from 1");
            return false;
        }
        a.status = o.value(QLatin1String("status")).toInt(500);
        if (a.status < 100 || a.status > 599) {
            *error = QStringLiteral("\"status\" must be an HTTP status");
            return false;
        }
        a.body = o.value(QLatin1String("body")).toString();
        // A missing target gives an empty string, which hit takes as matching every request.
        a.target = o.value(QLatin1String("target")).toString();
        fail = a;
    } else if (!failValue.isUndefined() && !failValue.isNull()) {
        *error = QStringLiteral("\"fail\" must be an object or null");
        return false;
    }
    std::optional<Armed> drop;
    const QJsonValue dropValue = control.value(QLatin1String("drop"));
    if (dropValue.isObject()) {
        Armed a;
        if (!readNth(dropValue.toObject(), &a.remaining, error)) {
            return false;
        }
        a.target = dropValue.toObject().value(QLatin1String("target")).toString();
        drop = a;
    } else if (!dropValue.isUndefined() && !dropValue.isNull()) {
        *error = QStringLiteral("\"drop\" must be an object or null");
        return false;
    }

    std::optional<Misbehaviour> misbehave;
    const QJsonValue misbehaveValue = control.value(QLatin1String("misbehave"));
    if (misbehaveValue.isObject()) {
        Misbehaviour m;
        if (!Misbehaviour::parse(misbehaveValue, &m, error)) {
            return false;
        }
        misbehave = m;
    } else if (!misbehaveValue.isUndefined() && !misbehaveValue.isNull()) {
        *error = QStringLiteral("\"misbehave\" must be an object or null");
        return false;
    }

    // Nothing below can refuse the document, so the lock covers only the assignments and a
    // concurrent onRequest sees either none of the changes or all of them.
    std::lock_guard lock(m_mutex);
    // Reset goes first so that it can be combined with new settings: {"reset": true, "delayMs":
    // 200} clears everything and leaves a delay of 200.
    if (control.value(QLatin1String("reset")).toBool()) {
        m_delayMs = 0;
        m_stopped = false;
        m_fail.reset();
        m_drop.reset();
        m_misbehave.reset();
    }
    if (!misbehaveValue.isUndefined()) {
        m_misbehave = misbehave;
    }
    if (!delay.isUndefined()) {
        m_delayMs = delay.toInt();
    }
    if (!stopped.isUndefined()) {
        m_stopped = stopped.toBool();
    }
    if (!failValue.isUndefined()) {
        m_fail = fail;
    }
    if (!dropValue.isUndefined()) {
        m_drop = drop;
    }
    return true;
}

// Takes the lock as well, since requests change the counters while a client asks for the state.
QJsonObject FaultSwitches::state() {
    std::lock_guard lock(m_mutex);
    auto armed = [](const std::optional<Armed> &a, bool withStatus) -> QJsonValue {
        if (!a) {
            return QJsonValue::Null;
        }
        // "nth" is the live countdown, not the number first sent: a fault armed with 3 shows 2
        // after one matching request.
        QJsonObject o{{QStringLiteral("nth"), a->remaining}, {QStringLiteral("target"), a->target}};
        if (withStatus) {
            o.insert(QStringLiteral("status"), a->status);
        }
        return o;
    };
    return {{QStringLiteral("delayMs"), m_delayMs},
            {QStringLiteral("stopped"), m_stopped},
            {QStringLiteral("fail"), armed(m_fail, true)},
            {QStringLiteral("drop"), armed(m_drop, false)},
            {QStringLiteral("misbehave"), m_misbehave ? m_misbehave->toJson() : QJsonValue::Null}};
}

void FaultSwitches::setDelay(int ms) {
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void FaultSwitches::setStopped(bool stopped) {
    std::lock_guard lock(m_mutex);
    m_stopped = stopped;
}

// Replaces any fail already armed, along with its countdown. The times field keeps its default of
// 1, so the fault fires once. Values are stored as given; the ranges that apply checks are up to
// the caller here.
void FaultSwitches::armFail(int nth, int status, const QString &body, const QString &target) {
    std::lock_guard lock(m_mutex);
    m_fail = Armed{nth, target, status, body};
}

void FaultSwitches::armDrop(int nth, const QString &target) {
    std::lock_guard lock(m_mutex);
    // A drop sends no response of its own, so status and body are only placeholders.
    m_drop = Armed{nth, target, 0, QString()};
}
