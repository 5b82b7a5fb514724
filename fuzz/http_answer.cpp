// HttpAnswerParser fed an answer in pieces, as a connection delivers it, then closed.
//
// Input: [mode] [limit] [pieces] answer bytes...
//   mode bit 0: the answer of a HEAD request; bits 1-2: the body limit (none, limit + 1 bytes,
//   (limit + 1) * 64 bytes, none); bit 3: a body sink; bit 4: the sink throws on a piece holding
//   "!"; bit 5: the close is orderly.
//   pieces: the seed of the piece sizes (FuzzSupport.h).
// The same bytes are also fed whole: without a throwing sink, how the bytes are cut must not
// change anything the parser tells.

#include "FuzzSupport.h"

#include "cloud/HttpAnswerParser.h"

#include <stdexcept>

namespace {

using Result = HttpAnswerParser::Result;

struct Outcome {
    Result result = Result::needMore;
    int status = 0;
    qint64 received = 0;
    qint64 expected = -1;
    bool headComplete = false;
    bool reusable = false;
    QString error;
    QByteArray body; // what went to the sink, then what takeBody() gave
};

struct Mode {
    bool headRequest;
    qint64 limit;
    bool sink;
    bool sinkThrows;
    bool orderly;
};

bool isFinal(Result result) {
    return result != Result::needMore;
}

// What must hold after every step.
void checkState(const HttpAnswerParser &parser, const Mode &mode) {
    const Result result = parser.result();
    if (mode.limit > 0)
        FUZZ_CHECK(parser.received() <= mode.limit);
    FUZZ_CHECK(parser.received() >= 0);
    FUZZ_CHECK(result != Result::tooLarge || mode.limit > 0);
    FUZZ_CHECK((result == Result::sinkFailed) == bool(parser.sinkError()));
    FUZZ_CHECK(result != Result::sinkFailed || mode.sinkThrows);
    FUZZ_CHECK(parser.error().isEmpty() == (result == Result::needMore || result == Result::complete));
    FUZZ_CHECK(!parser.reusable() || result == Result::complete);
    if (result == Result::complete) {
        FUZZ_CHECK(parser.headComplete());
        FUZZ_CHECK(parser.status() >= 200 && parser.status() <= 599);
        if (mode.headRequest)
            FUZZ_CHECK(parser.received() == 0);
        if (parser.expected() >= 0)
            FUZZ_CHECK(parser.received() == parser.expected());
    }
    // An announced length past the limit is refused before any of the body is read.
    if (mode.limit > 0 && parser.expected() > mode.limit)
        FUZZ_CHECK(result == Result::tooLarge && parser.received() == 0);
}

Outcome run(QByteArrayView answer, const Mode &mode, std::uint8_t pieceSeed, bool whole) {
    HttpAnswerParser parser(mode.limit, mode.headRequest);
    QByteArray sunk;
    if (mode.sink) {
        parser.setBodySink([&sunk, &mode](QByteArrayView piece) {
            if (mode.sinkThrows && piece.contains('!'))
                throw std::runtime_error("the reader refuses this piece");
            sunk += piece;
        });
    }
    Pieces pieces(pieceSeed);
    qsizetype at = 0;
    while (at < answer.size()) {
        const qsizetype size = whole ? answer.size() : qsizetype(pieces.next(size_t(answer.size() - at)));
        const Result before = parser.result();
        const int status = parser.status();
        const qint64 received = parser.received();
        const QString error = parser.error();
        const Result after = parser.feed(answer.sliced(at, size));
        at += size;
        FUZZ_CHECK(after == parser.result());
        checkState(parser, mode);
        if (isFinal(before)) {
            // A final result stays as it is, whatever more arrives.
            FUZZ_CHECK(after == before);
            FUZZ_CHECK(parser.status() == status && parser.received() == received && parser.error() == error);
            FUZZ_CHECK(!parser.reusable());
        }
    }
    const Result closed = parser.closed(mode.orderly);
    FUZZ_CHECK(isFinal(closed) && closed == parser.result());
    FUZZ_CHECK(parser.closed(!mode.orderly) == closed);
    checkState(parser, mode);

    Outcome out;
    out.result = parser.result();
    out.status = parser.status();
    out.received = parser.received();
    out.expected = parser.expected();
    out.headComplete = parser.headComplete();
    out.reusable = parser.reusable();
    out.error = parser.error();
    out.body = sunk + parser.takeBody();
    FUZZ_CHECK(out.body.size() == out.received);
    if (out.result == Result::complete && !mode.headRequest && (out.status == 204 || out.status == 304))
        FUZZ_CHECK(out.received == 0);

    // Bytes after a final result never make the connection fit for another answer.
    parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    FUZZ_CHECK(parser.result() == out.result && parser.received() == out.received);
    FUZZ_CHECK(!parser.reusable());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t limit = data[1];
    const std::uint8_t pieceSeed = data[2];
    const QByteArrayView answer(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3));

    Mode m;
    m.headRequest = mode & 1;
    switch ((mode >> 1) & 3) {
    case 1:
        m.limit = qint64(limit) + 1;
        break;
    case 2:
        m.limit = (qint64(limit) + 1) * 64;
        break;
    default:
        m.limit = 0;
        break;
    }
    m.sink = mode & 8;
    m.sinkThrows = m.sink && (mode & 16);
    m.orderly = mode & 32;

    const Outcome cut = run(answer, m, pieceSeed, false);
    if (m.sinkThrows)
        return 0; // where the reader stops depends on the pieces it was given
    const Outcome whole = run(answer, m, pieceSeed, true);
    FUZZ_CHECK(cut.result == whole.result);
    FUZZ_CHECK(cut.status == whole.status);
    FUZZ_CHECK(cut.expected == whole.expected);
    FUZZ_CHECK(cut.headComplete == whole.headComplete);
    FUZZ_CHECK(cut.reusable == whole.reusable);
    FUZZ_CHECK(cut.error == whole.error);
    if (cut.result != Result::tooLarge) {
        // Past the limit, what was read before depends on the pieces that brought the excess.
        FUZZ_CHECK(cut.received == whole.received);
        FUZZ_CHECK(cut.body == whole.body);
    }
    return 0;
}
