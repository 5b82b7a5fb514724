#include "FaultSwitches.h"

namespace {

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

bool FaultSwitches::hit(std::optional<Armed> &armed, const QString &target) {
    if (!armed || !(armed->target.isEmpty() || armed->target == target)) {
        return false;
    }
    if (--armed->remaining > 0) {
        return false;
    }
    return true;
}

FaultSwitches::Decision FaultSwitches::onRequest(const QString &target) {
    std::lock_guard lock(mutex_);
    Decision d;
    d.delayMs = delayMs_;
    d.stopped = stopped_;
    if (hit(fail_, target)) {
        d.failStatus = fail_->status;
        d.failBody = fail_->body;
        fail_.reset();
    }
    if (hit(drop_, target)) {
        d.drop = true;
        drop_.reset();
    }
    if (misbehave_ && misbehave_->matches(target)) {
        d.misbehave = misbehave_;
    }
    return d;
}

bool FaultSwitches::apply(const QJsonObject &control, QString *error) {
    static const QStringList known{QStringLiteral("reset"), QStringLiteral("delayMs"),
                                   QStringLiteral("stopped"), QStringLiteral("fail"), QStringLiteral("drop"),
                                   QStringLiteral("misbehave")};
    for (auto it = control.begin(); it != control.end(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown switch \"%1\"").arg(it.key());
            return false;
        }
    }
    // Validate everything before changing anything.
    const QJsonValue delay = control.value(QLatin1String("delayMs"));
    if (!delay.isUndefined() && (!delay.isDouble() || delay.toInt(-1) < 0 || delay.toInt() > 600000)) {
        *error = QStringLiteral("\"delayMs\" must be an integer from 0 to 600000");
        return false;
    }
    const QJsonValue stopped = control.value(QLatin1String("stopped"));
    if (!stopped.isUndefined() && !stopped.isBool()) {
        *error = QStringLiteral("\"stopped\" must be a boolean");
        return false;
    }
    std::optional<Armed> fail;
    const QJsonValue failValue = control.value(QLatin1String("fail"));
    if (failValue.isObject()) {
        const QJsonObject o = failValue.toObject();
        Armed a;
        if (!readNth(o, &a.remaining, error)) {
            return false;
        }
        a.status = o.value(QLatin1String("status")).toInt(500);
        if (a.status < 100 || a.status > 599) {
            *error = QStringLiteral("\"status\" must be an HTTP status");
            return false;
        }
        a.body = o.value(QLatin1String("body")).toString();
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

    std::lock_guard lock(mutex_);
    if (control.value(QLatin1String("reset")).toBool()) {
        delayMs_ = 0;
        stopped_ = false;
        fail_.reset();
        drop_.reset();
        misbehave_.reset();
    }
    if (!misbehaveValue.isUndefined()) {
        misbehave_ = misbehave;
    }
    if (!delay.isUndefined()) {
        delayMs_ = delay.toInt();
    }
    if (!stopped.isUndefined()) {
        stopped_ = stopped.toBool();
    }
    if (!failValue.isUndefined()) {
        fail_ = fail;
    }
    if (!dropValue.isUndefined()) {
        drop_ = drop;
    }
    return true;
}

QJsonObject FaultSwitches::state() {
    std::lock_guard lock(mutex_);
    auto armed = [](const std::optional<Armed> &a, bool withStatus) -> QJsonValue {
        if (!a) {
            return QJsonValue::Null;
        }
        QJsonObject o{{QStringLiteral("nth"), a->remaining}, {QStringLiteral("target"), a->target}};
        if (withStatus) {
            o.insert(QStringLiteral("status"), a->status);
        }
        return o;
    };
    return {{QStringLiteral("delayMs"), delayMs_},
            {QStringLiteral("stopped"), stopped_},
            {QStringLiteral("fail"), armed(fail_, true)},
            {QStringLiteral("drop"), armed(drop_, false)},
            {QStringLiteral("misbehave"), misbehave_ ? misbehave_->toJson() : QJsonValue::Null}};
}

void FaultSwitches::setDelay(int ms) {
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

void FaultSwitches::setStopped(bool stopped) {
    std::lock_guard lock(mutex_);
    stopped_ = stopped;
}

void FaultSwitches::armFail(int nth, int status, const QString &body, const QString &target) {
    std::lock_guard lock(mutex_);
    fail_ = Armed{nth, target, status, body};
}

void FaultSwitches::armDrop(int nth, const QString &target) {
    std::lock_guard lock(mutex_);
    drop_ = Armed{nth, target, 0, QString()};
}
