/*
 * Turns a log record into a JSON map; an invalid creation time or a missing stack trace becomes an
 * explicit null under its name.
 */
#include "LogRecord.h"

JsonMap LogRecord::toJson() const {
    JsonMap json;
    json.insert(QStringLiteral("Created"),
                created.isValid() ? QJsonValue(created.toIsoString()) : QJsonValue());
    json.insert(QStringLiteral("Level"), level);
    json.insert(QStringLiteral("Message"), message);
    json.insert(QStringLiteral("StackTrace"), stackTrace ? QJsonValue(*stackTrace) : QJsonValue());
    json.insert(QStringLiteral("CreatedBy"), createdBy);
    return json;
}
