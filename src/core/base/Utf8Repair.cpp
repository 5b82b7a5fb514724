/*
 * Replaces malformed UTF-8 by U+FFFD and, as a separate step, decodes the escapes of JSON strings.
 * repair() rewrites the raw bytes and keeps the offset of each replacement in the new text;
 * within() searches those offsets, so setBase() must first name where that same text lies.
 * unescapeJsonString() leaves the offsets alone and reports its own replacements through its flag.
 */
#include "Utf8Repair.h"

#include <simdjson.h>

#include <algorithm>

namespace {

// Each trailing byte carries six bits: U+20AC becomes E2 82 AC. Surrogates are not checked for
// here, so the caller keeps them out.
void appendUtf8(std::string &out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits of a unicode escape, or -1.
int hex4(const char *p) {
    int code = 0;
    // A closing quote is no hex digit, so an escape cut short ends the loop before anything past
    // the string is read.
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

std::string Utf8Repair::unescapeJsonString(const char *p, const char **end, bool *replaced) {
    std::string out;
    for (;;) {
        const char *run = p;
        while (*p != '"' && *p != '\\')
            ++p;
        out.append(run, size_t(p - run));
        if (*p == '"')
            break;
        const char kind = p[1];
        p += 2;
        switch (kind) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            const int code = hex4(p);
            if (code < 0) {
                // p stands just after the "u", so what follows is read as plain text: an escape
                // with only 12 after its "u" gives U+FFFD, then "12".
                appendUtf8(out, 0xFFFD);
                *replaced = true;
                break;
            }
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF && p[0] == '\\' && p[1] == 'u') {
                // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. If the second
                // escape is no low surrogate, p stays before it and the next round decodes it by
                // itself.
                const int low = hex4(p + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((char32_t(code) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                    p += 6;
                    break;
                }
            }
            if (code >= 0xD800 && code <= 0xDFFF) {
                appendUtf8(out, 0xFFFD);
                *replaced = true;
            } else {
                appendUtf8(out, char32_t(code));
            }
            break;
        }
        case '"':
        case '\\':
        case '/':
            out += kind;
            break;
        default:
            appendUtf8(out, 0xFFFD);
            *replaced = true;
            break;
        }
    }
    *end = p;
    return out;
}

void Utf8Repair::repair(QByteArray &text) {
    // Rare, so the copy it takes costs nothing in the usual case.
    if (simdjson::validate_utf8(text.constData(), size_t(text.size())))
        return;
    std::vector<size_t> offsets;
    QByteArray out;
    out.reserve(text.size() + 16);
    const auto *s = reinterpret_cast<const unsigned char *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // Lone trailing bytes, C0, C1 and F5 to FF start nothing valid and keep length 0. The
        // narrowed ranges of the second byte shut out overlong forms and codes above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        }
        int valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && i + valid < n) {
            const unsigned char next = s[i + valid];
            const bool ok = valid == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!ok)
                break;
            ++valid;
        }
        if (length > 0 && valid == length) {
            out.append(text.constData() + i, length);
            i += length;
        } else {
            // The offset is the size of out, not i: a replacement writes three bytes for the one
            // to three it skips, which can shift all that follows.
            offsets.push_back(size_t(out.size()));
            out += "\xEF\xBF\xBD";
            // Skips the part that fitted, and at least one byte so that the loop advances: E2 82
            // 41 gives one U+FFFD, then 41 is read afresh as "A".
            i += std::max(valid, 1);
        }
    }
    text = std::move(out);
    m_offsets = std::move(offsets);
}

bool Utf8Repair::within(const char *begin, const char *end) const {
    if (m_offsets.empty())
        return false;
    // The offsets were added in ascending order, so a binary search finds the first one at or
    // after begin; it counts if it lies before end.
    const auto first = std::lower_bound(m_offsets.begin(), m_offsets.end(), size_t(begin - m_base));
    return first != m_offsets.end() && *first < size_t(end - m_base);
}
