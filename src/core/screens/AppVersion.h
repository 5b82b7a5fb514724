#pragma once

#include <QString>

// The application's version texts, set at start-up and shown on the login screen.
class AppVersion {
public:
    static QString appVersion;
    static QString appBuild;
    // "1.0.0 (build 5)"
    static QString text();
};
