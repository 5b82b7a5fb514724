#include "JsonArrayChunks.h"

#include <cstring>

namespace {
bool isJsonSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool onlySpaces(const char *begin, const char *end) {
    for (const char *p = begin; p < end; ++p)
        if (!isJsonSpace(*p))
            return false;
    return true;
}
} // namespace

JsonArrayChunks::JsonArrayChunks(qsizetype chunkBytes, Sink sink)
    : m_chunkBytes(chunkBytes), m_sink(std::move(sink)) {}

void JsonArrayChunks::append(QByteArrayView piece) {
    qsizetype at = 0;
    if (m_state == State::beforeArray) {
        while (at < piece.size() && isJsonSpace(piece[at]))
            ++at;
        if (at == piece.size()) {
            m_bufferStart += piece.size();
            return;
        }
        if (piece[at] == '[') {
            m_state = State::inArray;
            m_depth = 1;
            ++at;
            m_bufferStart += at;
            m_buffer = QByteArray(1, '['); // the bracket of the first chunk
        } else {
            // Whatever it is, the decoder names the fault, at the right place: the blanks that
            // led up to it are put back.
            m_state = State::whole;
            m_buffer = QByteArray(qsizetype(m_bufferStart) + at, ' ');
            m_bufferStart = 0;
        }
    }
    if (m_state == State::whole) {
        m_buffer.append(piece.data() + at, piece.size() - at);
        return;
    }
    const qsizetype from = m_buffer.size();
    m_buffer.append(piece.data() + at, piece.size() - at);
    scan(from);
}

void JsonArrayChunks::scan(qsizetype from) {
    if (m_state == State::afterArray)
        return;
    const char *data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    for (qsizetype i = from; i < size; ++i) {
        if (m_inString) {
            // Most of a list is text: jump to the next quote that no backslash escapes. The run of
            // backslashes before a quote lies within its string, so within the buffer.
            const auto *quote = static_cast<const char *>(std::memchr(data + i, '"', size_t(size - i)));
            if (!quote)
                break;
            i = quote - data;
            qsizetype backslashes = 0;
            while (data[i - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                m_inString = false;
            continue;
        }
        switch (data[i]) {
        case '"':
            m_inString = true;
            break;
        case '{':
        case '[':
            ++m_depth;
            break;
        case '}':
        case ']':
            if (--m_depth == 0) {
                emitChunk(i, true);
                return;
            }
            break;
        case ',':
            if (m_depth == 1)
                m_lastCut = i;
            break;
        default:
            break;
        }
    }
    if (m_lastCut >= m_chunkBytes)
        emitChunk(m_lastCut, false);
}

// Hands over the elements before `end` (a separator, or the closing bracket when `closed`): the
// buffer itself becomes the chunk, its separator the closing bracket, and only what follows is
// copied into the next buffer. Where an element is missing (a separator next to another one or
// to a bracket) or the array closes with "}", the chunk keeps the text's own bytes there, so that
// the decoder rejects what it would reject in the whole text.
void JsonArrayChunks::emitChunk(qsizetype end, bool closed) {
    const bool noElement = onlySpaces(m_buffer.constData() + 1, m_buffer.constData() + end);
    const bool afterCut = std::exchange(m_afterCut, !closed);
    const bool empty = noElement && closed && !afterCut && m_buffer[end] == ']'; // "[]" itself
    qint64 offset = m_bufferStart - 1; // the chunk's own bracket comes first
    QByteArrayView rest = QByteArrayView(m_buffer).sliced(end + 1);
    QByteArray next;
    next.reserve(closed ? rest.size() : std::max(m_chunkBytes + m_chunkBytes / 4, rest.size() + 1));
    if (!closed)
        next += '[';
    next += rest;
    QByteArray chunk = std::exchange(m_buffer, std::move(next));
    m_bufferStart += end;
    m_lastCut = -1;
    if (closed)
        m_state = State::afterArray; // what follows the array stays for finish() to judge
    if (empty)
        return;
    chunk.truncate(end + 1);
    if (!noElement) {
        if (!closed)
            chunk[end] = ']';
    } else {
        // The separators and brackets around the missing element as they stand, in an array.
        if (afterCut) {
            chunk[0] = ','; // the separator that this bracket stands for
            chunk.prepend('[');
            --offset;
        }
        if (!closed)
            chunk += ']';
    }
    m_sink(std::move(chunk), offset);
}

void JsonArrayChunks::finish() {
    switch (m_state) {
    case State::beforeArray:
        m_sink(QByteArray(), 0); // an empty text: the decoder says so
        break;
    case State::whole:
        m_sink(std::move(m_buffer), 0);
        break;
    case State::inArray:
        m_sink(std::move(m_buffer), m_bufferStart - 1);
        break;
    case State::afterArray:
        if (!onlySpaces(m_buffer.constData(), m_buffer.constData() + m_buffer.size()))
            m_sink(QByteArray("[]") + m_buffer, m_bufferStart - 2);
        break;
    }
    m_buffer.clear();
    m_state = State::afterArray;
}
