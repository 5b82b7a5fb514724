#pragma once

#include "model/JsonMap.h"

// The body of the sign-in request.
struct Login {
    QString userName;
    QString password;

    JsonMap toJson() const {
        JsonMap json;
        json.insert(QStringLiteral("userName"), userName);
        json.insert(QStringLiteral("password"), password);
        return json;
    }
};
