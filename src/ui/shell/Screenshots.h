#pragma once

#include <QString>

// Renders the login window and a sample form with a stick of fields into PNG files, for the docs.
class Screenshots {
public:
    static bool render(const QString &directory);
};
