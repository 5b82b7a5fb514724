#include "JsonArrayChunks.h"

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
        const char c = data[i];
        if (m_inString) {
            if (m_escape)
                m_escape = false;
            else if (c == '\\')
                m_escape = true;
            else if (c == '"')
                m_inString = false;
            continue;
        }
        switch (c) {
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

// Hands over the elements before `end` (a separator, or the closing bracket when `closed`).
void JsonArrayChunks::emitChunk(qsizetype end, bool closed) {
    QByteArray chunk;
    if (!closed || !onlySpaces(m_buffer.constData(), m_buffer.constData() + end)) {
        chunk.reserve(end + 2);
        chunk += '[';
        chunk.append(m_buffer.constData(), end);
        chunk += ']';
    }
    const qint64 offset = m_bufferStart - 1; // the chunk's own bracket comes first
    m_buffer.remove(0, end + 1);
    m_bufferStart += end + 1;
    m_lastCut = -1;
    if (closed)
        m_state = State::afterArray; // what follows the array stays for finish() to judge
    if (!chunk.isEmpty())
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
        m_sink(QByteArray("[") + m_buffer, m_bufferStart - 1);
        break;
    case State::afterArray:
        if (!onlySpaces(m_buffer.constData(), m_buffer.constData() + m_buffer.size()))
            m_sink(QByteArray("[]") + m_buffer, m_bufferStart - 2);
        break;
    }
    m_buffer.clear();
    m_state = State::afterArray;
}
