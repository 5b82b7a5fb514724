#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of orvane-admin.
struct AdminOptions {
    QString apiUrl;       // ends with "/"
    QString dataDir;      // "" keeps the default data directory
    QString caFile;       // "" unless --ca-file
    bool keyFile = false; // --key-file: the store's key in the file beside it, not the keyring
    QString language;     // "en", "fr" or "nl" from --lang; "" follows the setting, else the platform
    QString error;        // not empty when the command line is wrong
    QString help;         // not empty when --help was asked for

    // --api-url, else $ORVANE_API_URL, else the local reference cloud.
    static AdminOptions parse(const QStringList &arguments);
};
