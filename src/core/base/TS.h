#pragma once

#include <QString>

// Text lookup: every label, title and message of the screens passes through here.
class TS {
public:
    // Drops a trailing comment (from the first "¨"), keeps a key up to and including the
    // first "^"; answers the text unchanged when nothing is left.
    static QString l(const QString &text);
};
