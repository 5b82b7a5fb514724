#pragma once

#include <QString>
#include <QStringList>

// Exit codes of orvane-sync; scripts test them, so they never change meaning.
enum class SyncExit : int {
    ok = 0,         // every run the command started succeeded (or the command needs none)
    runFailed = 1,  // a run ended failed, or the local store could not be used
    usage = 2,      // wrong command line, or the password could not be read
    signIn = 3,     // the cloud refused the sign-in or could not be reached for it
    notStarted = 4, // the import or export was refused: API unreachable or another run going on
};

// The command line of orvane-sync. The password is never taken from it: only a file or
// standard input, so it shows in no process list and no shell history.
struct SyncOptions {
    QString command; // "import", "export", "journal", "status" or "csv"
    QString apiUrl;  // ends with "/"
    QString dataDir; // "" keeps the default data directory
    QString user;
    QString passwordFile; // "" unless --password-file
    bool passwordStdin = false;
    QString proxyCredentialsFile; // "" unless --proxy-credentials-file
    QString caFile;               // "" unless --ca-file
    // csv: the list's table, its search, its first controls' values (NAME=VALUE), the columns and
    // the file ("" for standard output).
    QString table;
    QString search;
    QStringList filters;
    QStringList columns;
    QString out;
    QString error; // not empty when the command line is wrong
    QString help;  // not empty when --help was asked for

    bool needsSignIn() const;
    static SyncOptions parse(const QStringList &arguments);
};

// The first line of the password file, or of standard input; "" with `error` set on failure.
QString readPassword(const SyncOptions &options, QString *error);
