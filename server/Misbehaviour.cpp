#include "Misbehaviour.h"

#include "HttpTypes.h"

#include <QJsonObject>
#include <array>
#include <memory>
#include <regex>
#include <stdexcept>

namespace {

constexpr std::array<const char *, 11> kKindNames{"endless",   "drip",       "surrogate",   "utf8",
                                                  "badIds",    "tokenEmpty", "tokenBinary", "tokenCrlf",
                                                  "tokenLong", "untilClose", "untilCut"};

// Even an endless answer stops by itself: a client that never gives up must not keep the test
// machine busy for ever.
constexpr size_t kEndlessLimitBytes = size_t(8) << 30;
constexpr int kDripLimitBytes = 600;

// Puts `insert` at the start of the first text value of "name" (or of any key when none has one).
void insertIntoFirstText(std::string &body, const std::string &insert) {
    size_t at = body.find("\"name\":\"");
    if (at != std::string::npos) {
        at += 8;
    } else if ((at = body.find("\":\"")) != std::string::npos) {
        at += 3;
    } else {
        return;
    }
    body.insert(at, insert);
}

// The first record gets "sqlId" 0, the second a negative one.
void breakIds(std::string &body) {
    static const std::regex sqlId(R"re("sqlId":-?[0-9]+)re");
    std::string out;
    int replaced = 0;
    auto begin = std::sregex_iterator(body.begin(), body.end(), sqlId);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator() && replaced < 2; ++it, ++replaced) {
        out.append(body, last, size_t(it->position()) - last);
        out += replaced == 0 ? "\"sqlId\":0" : "\"sqlId\":-7";
        last = size_t(it->position() + it->length());
    }
    out.append(body, last, std::string::npos);
    body.swap(out);
}

// Sends the same block of records again and again; cut off once it reaches the limit.
class EndlessSource : public BodySource {
public:
    EndlessSource() {
        m_block = "[";
        while (m_block.size() < 65536) {
            // Whole records: a client that decodes as the bytes arrive meets the size limit, not
            // a missing key.
            m_block += "{\"createdBy\":\"\",\"modifiedBy\":\"\",\"name\":\"endless\",\"sqlId\":1},";
        }
    }
    bool next(std::string *out) override {
        if (m_sent >= kEndlessLimitBytes) {
            throw std::runtime_error("endless body reached its limit");
        }
        out->append(m_block);
        m_sent += m_block.size();
        if (m_sent == m_block.size()) {
            m_block.erase(0, 1); // the opening bracket only once
        }
        return true;
    }

private:
    std::string m_block;
    size_t m_sent = 0;
};

// One byte a second; a body longer than the limit is cut off there.
class DripSource : public BodySource {
public:
    explicit DripSource(std::string body) : m_body(std::move(body)) {}
    bool next(std::string *out) override {
        if (m_offset >= size_t(kDripLimitBytes)) {
            throw std::runtime_error("dripping body reached its limit");
        }
        if (m_offset < m_body.size()) {
            out->push_back(m_body[m_offset++]);
        }
        return m_offset < m_body.size();
    }
    int pauseMs() const override { return 1000; }

private:
    std::string m_body;
    size_t m_offset = 0;
};

} // namespace

bool Misbehaviour::parse(const QJsonValue &value, Misbehaviour *out, QString *error) {
    const QJsonObject object = value.toObject();
    const QString kind = object.value(QLatin1String("kind")).toString();
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (kind == QLatin1String(kKindNames[i])) {
            out->kind = Kind(i);
            out->target = object.value(QLatin1String("target")).toString();
            return true;
        }
    }
    QStringList names;
    for (const char *name : kKindNames) {
        names << QLatin1String(name);
    }
    *error = QStringLiteral("\"misbehave\" needs a \"kind\" among ") + names.join(QLatin1String(", "));
    return false;
}

QJsonValue Misbehaviour::toJson() const {
    return QJsonObject{{QStringLiteral("kind"), QLatin1String(kKindNames[size_t(kind)])},
                       {QStringLiteral("target"), target}};
}

void Misbehaviour::apply(const std::string &method, HttpReply *reply) const {
    if (reply->status != 200) {
        return;
    }
    if (kind == EndlessBody) {
        reply->body.clear();
        reply->contentType = "application/json; charset=utf-8";
        reply->stream = std::make_shared<EndlessSource>();
        return;
    }
    reply->materialize();
    const bool data = method == "GET";
    switch (kind) {
    case EndlessBody:
        break;
    case DrippingBody:
        reply->stream = std::make_shared<DripSource>(std::move(reply->body));
        reply->body.clear();
        break;
    case LoneSurrogate:
        if (data) {
            insertIntoFirstText(reply->body, "\\ud800");
        }
        break;
    case InvalidUtf8:
        if (data) {
            insertIntoFirstText(reply->body, "\xff\xfe");
        }
        break;
    case BadIds:
        if (data) {
            breakIds(reply->body);
        }
        break;
    case TokenEmpty:
        reply->body.clear();
        break;
    case TokenBinary:
        reply->body = std::string("\x00\xff\xfe\x01token", 9);
        reply->contentType = "application/octet-stream";
        break;
    case TokenCrlf:
        reply->body += "\r\nX-Injected: yes";
        break;
    case TokenLong:
        reply->body = std::string(100000, 'a');
        break;
    case UntilClose:
        reply->ending = HttpReply::Ending::byClose;
        break;
    case UntilCut:
        reply->ending = HttpReply::Ending::byCut;
        break;
    }
}
