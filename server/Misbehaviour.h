#pragma once

#include <QJsonValue>
#include <QString>
#include <string>

struct HttpReply;

// An answer that is broken in a way a plain failing status cannot show: a body that never ends
// or drips, texts that are not valid Unicode, records with impossible ids, a sign-in answered
// with something that is no token. Armed through the fault switch "misbehave"; it stays armed
// for every matching answer until disarmed or reset.
struct Misbehaviour {
    enum Kind {
        EndlessBody,
        DrippingBody,
        LoneSurrogate,
        InvalidUtf8,
        BadIds,
        TokenEmpty,
        TokenBinary,
        TokenCrlf,
        TokenLong,
        UntilClose,
        UntilCut
    };

    Kind kind = EndlessBody;
    QString target; // first path segment; "" matches every request

    // {"kind": "endless", "target": "admincompany"}; false with `error` when refused.
    static bool parse(const QJsonValue &value, Misbehaviour *out, QString *error);
    QJsonValue toJson() const;

    bool matches(const QString &requestTarget) const { return target.isEmpty() || target == requestTarget; }
    // Rewrites a successful answer of the request: the body, or how it is sent.
    void apply(const std::string &method, HttpReply *reply) const;
};
