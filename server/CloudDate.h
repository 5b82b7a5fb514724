#pragma once

#include <QString>
#include <optional>

// Instants travel as ISO-8601 texts; the server compares them as microseconds since the epoch (UTC)
// so that a client's local-time text and the server's UTC text compare as instants.
class CloudDate {
public:
    // A text with "Z" or an offset is that instant; a text without a zone is local time of this host.
    static std::optional<qint64> parse(const QString &text);
    // UTC, milliseconds and "Z": the form the server writes into "modified".
    static QString format(qint64 microseconds);
    static qint64 nowMicroseconds();
};
