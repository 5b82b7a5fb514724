#include "Misbehaviour.h"

#include <QJsonObject>
#include <array>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <regex>
#include <thread>

namespace {

constexpr std::array<const char *, 9> kKindNames{"endless", "drip",      "surrogate", "utf8",   "badIds",
                                                 "tokenEmpty", "tokenBinary", "tokenCrlf", "tokenLong"};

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

void sendEndless(httplib::Response &res) {
    res.body.clear(); // a body set before would be sent instead of the provider's
    res.headers.erase("Content-Type");
    auto block = std::make_shared<std::string>();
    while (block->size() < 65536) {
        *block += "{\"sqlId\":1,\"name\":\"endless\"},";
    }
    res.set_chunked_content_provider("application/json; charset=utf-8",
                                     [block, sent = size_t(0)](size_t, httplib::DataSink &sink) mutable {
                                         if (sent == 0 && !sink.write("[", 1)) {
                                             return false;
                                         }
                                         if (sent >= kEndlessLimitBytes || !sink.write(block->data(), block->size())) {
                                             return false;
                                         }
                                         sent += block->size();
                                         return true;
                                     });
}

void sendDripping(httplib::Response &res) {
    auto body = std::make_shared<std::string>(std::move(res.body));
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.body.clear();
    res.set_content_provider(body->size(), type, [body](size_t offset, size_t, httplib::DataSink &sink) {
        if (offset >= size_t(kDripLimitBytes)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return sink.write(body->data() + offset, 1);
    });
}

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

void Misbehaviour::apply(const std::string &method, httplib::Response &res) const {
    if (res.status != 200) {
        return;
    }
    const bool data = method == "GET";
    switch (kind) {
    case EndlessBody:
        sendEndless(res);
        break;
    case DrippingBody:
        sendDripping(res);
        break;
    case LoneSurrogate:
        if (data) {
            insertIntoFirstText(res.body, "\\ud800");
        }
        break;
    case InvalidUtf8:
        if (data) {
            insertIntoFirstText(res.body, "\xff\xfe");
        }
        break;
    case BadIds:
        if (data) {
            breakIds(res.body);
        }
        break;
    case TokenEmpty:
        res.body.clear();
        break;
    case TokenBinary:
        res.body = std::string("\x00\xff\xfe\x01token", 9);
        res.headers.erase("Content-Type");
        res.set_header("Content-Type", "application/octet-stream");
        break;
    case TokenCrlf:
        res.body += "\r\nX-Injected: yes";
        break;
    case TokenLong:
        res.body = std::string(100000, 'a');
        break;
    }
}
