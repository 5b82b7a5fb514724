#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <exception>
#include <functional>

// Reads one HTTP/1.1 answer from its bytes as they arrive: the head, then a body framed by its
// length, by chunks, or by the end of the connection. Strict on framing, since a connection that
// carries more than one answer must never take the end of one for another: folded or malformed
// header lines, two different lengths, a transfer coding other than "chunked", a length beside
// chunks, or a chunk not followed by its line end make the answer malformed.
class HttpAnswerParser {
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxHeaders = 100;
    static constexpr qsizetype kMaxChunkLine = 1024;

    enum class Result { needMore, complete, tooLarge, malformed, sinkFailed };
    using BodySink = std::function<void(QByteArrayView piece)>;

    // `maxBodyBytes` (0: no limit) counts the body and the chunks' framing; a HEAD answer has no body.
    explicit HttpAnswerParser(qint64 maxBodyBytes = 0, bool headRequest = false);
    // A 200 answer's body then goes to `sink` as it arrives instead of into takeBody(). When the
    // sink throws, parsing ends (sinkFailed) and sinkError() holds what it threw.
    void setBodySink(BodySink sink) { m_sink = std::move(sink); }

    // Takes the next bytes of the connection.
    Result feed(QByteArrayView bytes);
    // The same, taking the bytes over without a copy when nothing waits before them.
    Result feedOwned(QByteArray &&bytes);
    // The peer closed the connection. `orderly`: the end was announced (over TLS, by its close
    // alert); a body that runs until the close is complete only then.
    Result closed(bool orderly);

    Result result() const { return m_result; }
    QString error() const { return m_error; } // for the log, when malformed or too large
    int status() const { return m_status; }
    QByteArray header(const QByteArray &lowerCaseName) const;
    QByteArray takeBody() { return std::move(m_body); }
    qint64 received() const { return m_received; }
    qint64 expected() const { return m_expected; } // -1 when the length is not announced
    bool headComplete() const { return m_stage > Stage::head; }
    std::exception_ptr sinkError() const { return m_sinkError; }
    // Complete, and the connection may carry the next request: a framed body, nothing after it,
    // and no "Connection: close".
    bool reusable() const;

private:
    enum class Stage { head, sizedBody, chunkSize, chunkData, chunkEnd, trailers, untilClose, done };

    void parse();
    bool parseHead(qsizetype end);
    bool parseHeaderLine(const QByteArray &line);
    bool frameBody();
    bool parseChunkSize();
    bool parseTrailers();
    bool takeBody(qsizetype count);
    bool takeRemaining(Stage next);
    bool countFraming(qsizetype bytes);
    bool fail(Result result, const QString &error);

    qint64 m_maxBodyBytes;
    bool m_headRequest;
    BodySink m_sink;
    QByteArray m_buffer;
    Stage m_stage = Stage::head;
    Result m_result = Result::needMore;
    QString m_error;
    int m_status = 0;
    bool m_http10 = false;
    bool m_endsWithConnection = false;              // no length, no chunks
    QList<QPair<QByteArray, QByteArray>> m_headers; // names in lower case
    QByteArray m_body;
    qint64 m_remaining = 0; // of the sized body or of the current chunk
    qint64 m_expected = -1;
    qint64 m_received = 0; // of the body, also what went to the sink
    qint64 m_framing = 0;  // chunk lines, their ends and trailers
    std::exception_ptr m_sinkError;
};
