#pragma once

#include <QString>

// The data directory holds server passwords and database tokens: only its owner may read it.
// Both functions also tighten what an older version left looser.
class PrivateFiles {
public:
    // Creates the directory (and missing parents) and leaves it 0700; false when it cannot be made.
    static bool makeDirectory(const QString &path);
    // Creates the file when missing, empty, and leaves it 0600; false when that fails.
    static bool makeFile(const QString &path);
    // Leaves an existing file 0600; a missing file is no failure.
    static bool restrictFile(const QString &path);
};
