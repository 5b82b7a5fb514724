#pragma once

#include <QString>
#include <functional>

// Text lookup: every label, title and message of the screens passes through here.
//
// A text is written in English in the code; its key drops a trailing comment (from the first
// "¨") and keeps a key up to and including the first "^". l() looks the key up in the catalogue
// of the window's language (Language::install, Qt context "TS") and falls back to the key.
// Only the application's main thread (the window's) translates: imports, exports and the
// headless programs run elsewhere and write the log and the synchronization journal in English.
class TS {
public:
    // The key of a text, untranslated; the text unchanged when nothing is left.
    static QString key(const QString &text);
    // The key translated into the window's language on the main thread, else the key.
    static QString l(const QString &text);
    // The English of a text made on the main thread of translations: every translation of a
    // sentence (8 characters or more) that l() has given is put back to its key, longest first.
    // The log uses it, so that a message shown translated is logged as written in the code.
    static QString english(const QString &text);

    // Whether a count takes the singular of its unit in the language l() answers in: Dutch counts
    // only 1 as one ("0 seconden"); French, and the English as written, 0 and 1 ("0 seconde").
    static bool singular(qint64 count);

    // Hands every key that l() looks up on the main thread from now on to record (an empty function stops
    // it): the extraction of the catalogues' texts collects them while screens are rendered.
    static void collect(std::function<void(const QString &)> record);
};
