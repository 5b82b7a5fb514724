#pragma once

#include <QByteArray>
#include <string>
#include <vector>

// Mends texts that are not valid Unicode, as an answer of the cloud may hold them, so that one bad
// record does not reject a whole list: every bad sequence becomes U+FFFD. One repair serves one
// document: its bytes are mended before parsing (`repair`), and while it is read, `within` tells
// whether a part of it held a mended sequence.
class Utf8Repair {
public:
    // Replaces every sequence of `text` that is not valid UTF-8 by U+FFFD (one per maximal bad
    // part, as Unicode recommends) and remembers where. A valid text is left as it is, uncopied.
    void repair(QByteArray &text);
    // Where the text that `within` is asked about starts, once it will not move any more.
    void setBase(const char *base) { m_base = base; }
    // Whether the part [begin, end) of the text holds a sequence `repair` replaced.
    bool within(const char *begin, const char *end) const;

    // The JSON string whose content starts at `p` (after its opening quote), unescaped. An escape
    // that names no character (an unpaired surrogate, a broken unicode escape) becomes U+FFFD and
    // sets *replaced; the text has been repaired and checked for a closing quote before. `*end` is
    // set to the closing quote.
    static std::string unescapeJsonString(const char *p, const char **end, bool *replaced);

private:
    const char *m_base = nullptr;
    std::vector<size_t> m_offsets; // of the inserted U+FFFD, in the repaired text
};
