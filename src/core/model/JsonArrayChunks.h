#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// Cuts a JSON array that arrives in pieces into chunks of whole elements, each a JSON array of its
// own, so that a long list can be decoded and stored while the rest of it is still on the way and
// no copy of the whole text is ever held. Only strings and nesting are followed here; judging the
// JSON is left to the chunks' decoder: a text that does not open with "[" goes out whole and
// unchanged at the end, an array that never closes goes out as a last chunk without its bracket,
// a missing element or a "}" that closes the array stays as it stands in its chunk, and text
// after the closing bracket goes out after an empty array, so the decoder rejects each.
class JsonArrayChunks {
public:
    // A byte at position p of the chunk stood at position offset + p of the whole text.
    using Sink = std::function<void(QByteArray chunk, qint64 offset)>;

    // Chunks of at least `chunkBytes` of elements, except the last one.
    JsonArrayChunks(qsizetype chunkBytes, Sink sink);

    // May hand chunks to the sink; what the sink throws goes through.
    void append(QByteArrayView piece);
    // Hands over what is left; nothing when the text was an empty array.
    void finish();

private:
    enum class State { beforeArray, inArray, afterArray, whole };

    void scan(qsizetype from);
    void emitChunk(qsizetype end, bool closed);

    qsizetype m_chunkBytes;
    Sink m_sink;
    State m_state = State::beforeArray;
    // In State::inArray "[" and the elements not handed over yet; everything in State::whole;
    // what followed the array in State::afterArray.
    QByteArray m_buffer;
    // Position in the whole text of the byte after that "[" in State::inArray, else of the
    // buffer's first byte (of the next byte in State::beforeArray).
    qint64 m_bufferStart = 0;
    qsizetype m_lastCut = -1; // the last separator between elements in m_buffer
    bool m_afterCut = false;  // m_buffer's "[" stands for a separator where a chunk was cut
    int m_depth = 0;
    bool m_inString = false;
};
