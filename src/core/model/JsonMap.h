#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

// A JSON object that keeps its keys in insertion order: the cloud's record objects are written
// in a fixed key order, which QJsonObject (sorted keys) cannot keep.
class JsonMap {
public:
    void insert(const QString &key, const QJsonValue &value) { m_entries.append({key, value}); }
    QJsonValue value(QStringView key) const;
    bool contains(QStringView key) const;
    QStringList keys() const;
    const QList<std::pair<QString, QJsonValue>> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

    QByteArray toJson() const; // compact, in key order
    void appendJson(QByteArray &out) const;

private:
    QList<std::pair<QString, QJsonValue>> m_entries;
};

namespace JsonWriter {
void appendString(QByteArray &out, QStringView text);
void appendValue(QByteArray &out, const QJsonValue &value);
// A 32-bit real written with the digits it was typed with (0.1f is 0.1, not 0.100000001…).
QJsonValue fromFloat(float value);
} // namespace JsonWriter
