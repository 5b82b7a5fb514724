/*
 * Looks up keys in a JSON object that keeps insertion order, and writes it as compact text. toJson
 * starts a buffer and appendJson fills it through JsonWriter, whose append functions add to the
 * caller's buffer, so that several objects can be written into one.
 */
#include "JsonMap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <cstdlib>

// A linear search that returns the first match: insert does not look for duplicates, and a
// repeated key would be written twice.
QJsonValue JsonMap::value(QStringView key) const {
    for (const auto &[k, v] : m_entries)
        if (k == key)
            return v;
    return QJsonValue(QJsonValue::Undefined);
}

bool JsonMap::contains(QStringView key) const {
    // A key stored with null counts as present; only Undefined means absent.
    return !value(key).isUndefined();
}

QStringList JsonMap::keys() const {
    QStringList result;
    result.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        result.append(entry.first);
    return result;
}

QByteArray JsonMap::toJson() const {
    QByteArray out;
    out.reserve(64 * m_entries.size());
    appendJson(out);
    return out;
}

void JsonMap::appendJson(QByteArray &out) const {
    out += '{';
    bool first = true;
    for (const auto &[key, value] : m_entries) {
        if (!first)
            out += ',';
        first = false;
        JsonWriter::appendString(out, key);
        out += ':';
        JsonWriter::appendValue(out, value);
    }
    out += '}';
}

namespace JsonWriter {

void appendString(QByteArray &out, QStringView text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Unsigned, so that the bytes of a multi-byte UTF-8 character, 0x80 and up, do not pass
        // for control characters below 0x20.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendValue(QByteArray &out, const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // toInteger gives 0 for a number with a fraction, so 2.5 fails the comparison and takes
        // the shortest form, while 3.0 is written as 3.
        const qint64 i = value.toInteger();
        if (double(i) == d) // held as an integer, or an integral real: no exponent, no ".0"
            out += QByteArray::number(i);
        else if (std::isfinite(d))
            out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        else
            out += "null";
        break;
    }
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue &element : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            appendValue(out, element);
        }
        out += ']';
        break;
    }
    case QJsonValue::Object:
        // QJsonObject sorts its keys, so insertion order holds for the outer JsonMap but not for
        // objects nested in it.
        out += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        break;
    }
}

QJsonValue fromFloat(float value) {
    char buffer[32];
    // to_chars picks the shortest digits that read back as the same float and adds no terminator,
    // which strtod needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return QJsonValue(std::strtod(buffer, nullptr));
}

} // namespace JsonWriter
