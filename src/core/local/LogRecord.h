#pragma once

#include "base/DateTime.h"
#include "model/JsonMap.h"

#include <optional>

// One message handed to the stored log.
struct LogRecord {
    DateTime created;
    int level = 0;
    QString message;
    std::optional<QString> stackTrace;
    QString createdBy;

    JsonMap toJson() const; // "Created", "Level", "Message", "StackTrace", "CreatedBy"
};
