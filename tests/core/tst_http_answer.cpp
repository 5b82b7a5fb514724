/*
 * Feeds HTTP answers to HttpAnswerParser and checks the verdict, the body, the error text and
 * whether the connection may serve again. A table row holds the raw bytes and the circumstances of
 * the read; framing runs it through readAnswer twice, whole and byte by byte, so the verdict
 * cannot depend on how the network cut the bytes. bodySink drives the parser directly, to check
 * that body pieces reach a callback as they arrive and how a throwing callback ends the answer.
 */
#include "cloud/HttpAnswerParser.h"

#include <QTest>

using Result = HttpAnswerParser::Result;
Q_DECLARE_METATYPE(HttpAnswerParser::Result)

namespace {
// The answer fed whole, or one byte at a time (as a slow link delivers it); then, when still
// waiting, the connection closed.
struct Read {
    Result result;
    QByteArray body;
    QString error;
    bool reusable;
};

Read readAnswer(const QByteArray &wire, bool byteByByte, bool headRequest, qint64 limit, bool orderlyClose) {
    HttpAnswerParser parser(limit, headRequest);
    Result result = Result::needMore;
    if (byteByByte) {
        // Feeding goes on after a verdict and the last result counts, so a verdict has to stick:
        // with two different lengths the answer is refused at the end of its head, and the five
        // bytes of hello must not change that.
        for (qsizetype i = 0; i < wire.size(); ++i)
            result = parser.feed(QByteArrayView(wire).sliced(i, 1));
    } else {
        result = parser.feedOwned(QByteArray(wire));
    }
    // The close is reported only while the parser still waits. For a body without a length the
    // close is the regular end; after 5 of 10 announced bytes it is an error.
    if (result == Result::needMore)
        result = parser.closed(orderlyClose);
    return {result, parser.takeBody(), parser.error(), parser.reusable()};
}
} // namespace

class TestHttpAnswer : public QObject {
    Q_OBJECT

private slots:
    // Every answer a connection may carry: what it yields, whether the connection can carry the
    // next one, and the framing it refuses because two readers could split it differently.
    void framing_data() {
        // Raw bytes as received. The 100 Continue row holds two heads, and the first one is
        // skipped: the body "hi" belongs to the 200 answer. In the overflow row the chunk size is
        // a one and 18 zeros in hex, which is 2 to the power of 72 and does not fit into 64 bits.
        QTest::addColumn<QByteArray>("wire");
        // Whether the request was HEAD, which the bytes alone do not tell. Such an answer may
        // announce a length yet has no body, and the same goes for 204 and 304: with
        // Content-Length: 7 the parser must finish at the blank line, or it would wait for bytes
        // that never come.
        QTest::addColumn<bool>("headRequest");
        // A limit of 0 does not refuse a body. With 10, a Content-Length of 11 is refused before
        // any body is kept, while chunks are refused when their sum passes it: 6 bytes are kept,
        // and 5 more would make 11. With 600, the 500-byte extension of the second chunk goes
        // over, so only "x" is kept.
        QTest::addColumn<qint64>("limit");
        // Matters for a body that runs until the close: the same "hello" is complete after an
        // orderly close and malformed after any other, because nothing else would tell that the
        // rest is missing.
        QTest::addColumn<bool>("orderlyClose");
        QTest::addColumn<Result>("result");
        // Exact for a complete answer, an upper bound for a refused one.
        QTest::addColumn<QByteArray>("body");
        // True needs an answer whose end is known without the close. It is false after Connection:
        // close, for HTTP/1.0 without keep-alive, and when bytes follow the body: with a length of
        // 2, "hi" is the answer and the extra status line leaves the connection out of step.
        QTest::addColumn<bool>("reusable");
        // A fragment that the parser's message must contain. An empty one is found in every text,
        // so the complete rows do not check the message.
        QTest::addColumn<QString>("error");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        // A plain auto return type drops references, so the address is returned and each row
        // dereferences it to stream into the table's own entry.
        const auto row = [](const char *name) { return &QTest::newRow(name); };
        const Result complete = Result::complete, malformed = Result::malformed, tooLarge = Result::tooLarge;

        *row("sized") << ok + "Content-Length: 5\r\n\r\nhello" << false << qint64(0) << true << complete
                      << QByteArray("hello") << true << QString();
        *row("chunked, extension and trailer")
            << ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nX-T: 1\r\n\r\n"
            << false << qint64(0) << true << complete << QByteArray("hello") << true << QString();
        *row("chunked, upper case") << ok + "transfer-encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                                    << false << qint64(0) << true << complete << QByteArray("hello") << true
                                    << QString();
        *row("until the close") << ok + "\r\nhello" << false << qint64(0) << true << complete
                                << QByteArray("hello") << false << QString();
        *row("until a close without its alert")
            << ok + "\r\nhello" << false << qint64(0) << false << malformed << QByteArray("hello") << false
            << QStringLiteral("without its close alert");
        *row("connection: close") << ok + "Connection: close\r\nContent-Length: 1\r\n\r\nx" << false
                                  << qint64(0) << true << complete << QByteArray("x") << false << QString();
        *row("HTTP/1.0 without keep-alive")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx") << false << qint64(0) << true
            << complete << QByteArray("x") << false << QString();
        *row("100 Continue first") << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nhi"
                                   << false << qint64(0) << true << complete << QByteArray("hi") << true
                                   << QString();
        *row("204 with a length") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\n")
                                  << false << qint64(0) << true << complete << QByteArray() << true
                                  << QString();
        *row("304 with a length") << QByteArray("HTTP/1.1 304 Not Modified\r\nContent-Length: 7\r\n\r\n")
                                  << false << qint64(0) << true << complete << QByteArray() << true
                                  << QString();
        *row("HEAD with a length") << ok + "Content-Length: 7\r\n\r\n"
                                   << true << qint64(0) << true << complete << QByteArray() << true
                                   << QString();
        *row("same length twice") << ok + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nhi" << false
                                  << qint64(0) << true << complete << QByteArray("hi") << true << QString();
        *row("bytes after the answer")
            << ok + "Content-Length: 2\r\n\r\nhiHTTP/1.1 200 OK\r\n"
            << false << qint64(0) << true << complete << QByteArray("hi") << false << QString();

        *row("folded header") << ok + "X-A: 1\r\n  more\r\nContent-Length: 1\r\n\r\nx" << false << qint64(0)
                              << true << malformed << QByteArray() << false << QStringLiteral("folded");
        *row("two different lengths")
            << ok + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nhello" << false << qint64(0) << true
            << malformed << QByteArray() << false << QStringLiteral("content-length");
        *row("length in a list") << ok + "Content-Length: 2, 5\r\n\r\nhello" << false << qint64(0) << true
                                 << malformed << QByteArray() << false << QStringLiteral("content-length");
        *row("signed length") << ok + "Content-Length: +5\r\n\r\nhello" << false << qint64(0) << true
                              << malformed << QByteArray() << false << QStringLiteral("content-length");
        *row("not chunked") << ok + "Transfer-Encoding: notchunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                            << false << qint64(0) << true << malformed << QByteArray() << false
                            << QStringLiteral("transfer-encoding");
        *row("gzip then chunked") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n"
                                  << false << qint64(0) << true << malformed << QByteArray() << false
                                  << QStringLiteral("transfer-encoding");
        *row("chunks and a length") << ok + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n"
                                    << false << qint64(0) << true << malformed << QByteArray() << false
                                    << QStringLiteral("both");
        *row("chunk without its line end") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nhiXX0\r\n\r\n"
                                           << false << qint64(0) << true << malformed << QByteArray("hi")
                                           << false << QStringLiteral("line end");
        *row("chunk size not hex") << ok + "Transfer-Encoding: chunked\r\n\r\n-2\r\nhi\r\n0\r\n\r\n"
                                   << false << qint64(0) << true << malformed << QByteArray() << false
                                   << QStringLiteral("chunk size");
        *row("chunk size overflowing") << ok + "Transfer-Encoding: chunked\r\n\r\n1000000000000000000\r\n"
                                       << false << qint64(0) << true << malformed << QByteArray() << false
                                       << QStringLiteral("chunk size");
        *row("bare LF in the head") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 1\r\n\r\nx") << false
                                    << qint64(0) << true << malformed << QByteArray() << false
                                    << QStringLiteral("line break");
        *row("space before the colon") << ok + "Content-Length : 1\r\n\r\nx" << false << qint64(0) << true
                                       << malformed << QByteArray() << false << QStringLiteral("header line");
        *row("control character in a value") << ok + "X-A: a\x01"
                                                     "b\r\nContent-Length: 1\r\n\r\nx"
                                             << false << qint64(0) << true << malformed << QByteArray()
                                             << false << QStringLiteral("control character");
        *row("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << qint64(0) << true << malformed
                         << QByteArray() << false << QStringLiteral("not an HTTP answer");
        *row("cut in the body") << ok + "Content-Length: 10\r\n\r\nhello" << false << qint64(0) << true
                                << malformed << QByteArray("hello") << false
                                << QStringLiteral("answer cut after 5 of 10 bytes");
        *row("cut in the head") << ok + "Content-Le" << false << qint64(0) << true << malformed
                                << QByteArray() << false << QStringLiteral("before a complete answer head");

        QByteArray manyHeaders = ok;
        // Runs up to and including kMaxHeaders, which makes one header line too many.
        for (int i = 0; i <= HttpAnswerParser::kMaxHeaders; ++i)
            manyHeaders += "X-" + QByteArray::number(i) + ": 1\r\n";
        *row("too many headers") << manyHeaders + "\r\n"
                                 << false << qint64(0) << true << malformed << QByteArray() << false
                                 << QStringLiteral("header lines");
        *row("head too large, whole") << ok + "X-A: " + QByteArray(HttpAnswerParser::kMaxHeadBytes, 'a') +
                                             "\r\nContent-Length: 0\r\n\r\n"
                                      << false << qint64(0) << true << malformed << QByteArray() << false
                                      << QStringLiteral("head larger");
        *row("announced too large") << ok + "Content-Length: 11\r\n\r\nhello world" << false << qint64(10)
                                    << true << tooLarge << QByteArray() << false
                                    << QStringLiteral("announced 11");
        *row("chunks past the limit")
            << ok + "Transfer-Encoding: chunked\r\n\r\n6\r\nhello \r\n5\r\nworld\r\n"
            << false << qint64(10) << true << tooLarge << QByteArray("hello ") << false
            << QStringLiteral("more than 10 bytes");
        // Chunk extensions are bytes too: a peer cannot send unlimited ones around empty chunks.
        *row("extensions past the limit")
            << ok + "Transfer-Encoding: chunked\r\n\r\n1;" + QByteArray(500, 'e') + "\r\nx\r\n1;" +
                   QByteArray(500, 'e') + "\r\ny\r\n0\r\n\r\n"
            << false << qint64(600) << true << tooLarge << QByteArray("x") << false
            << QStringLiteral("more than 600 bytes");
    }
    void framing() {
        QFETCH(QByteArray, wire);
        QFETCH(bool, headRequest);
        QFETCH(qint64, limit);
        QFETCH(bool, orderlyClose);
        QFETCH(Result, result);
        QFETCH(QByteArray, body);
        QFETCH(bool, reusable);
        QFETCH(QString, error);
        for (const bool byteByByte : {false, true}) {
            const Read read = readAnswer(wire, byteByByte, headRequest, limit, orderlyClose);
            QCOMPARE(read.result, result);
            QCOMPARE(read.reusable, reusable);
            QVERIFY2(read.error.contains(error), qPrintable(read.error));
            // What a refused answer keeps may depend on how the bytes were cut, so any beginning
            // of the expected body passes, even an empty one.
            if (result == Result::complete)
                QCOMPARE(read.body, body);
            else
                QVERIFY(body.startsWith(read.body));
        }
    }

    // The import reads a 200 answer as it arrives; what its reader throws ends the answer.
    void bodySink() {
        HttpAnswerParser parser;
        QByteArray seen;
        // The lambda writes to seen by reference, so seen has to live as long as the parser may
        // call it. It throws once "stop" has arrived, in the middle of a feed.
        parser.setBodySink([&seen](QByteArrayView piece) {
            seen += piece.toByteArray();
            if (seen.contains("stop"))
                throw std::runtime_error("enough");
        });
        // The chunk is whole but the closing chunk of size 0 is still to come, hence needMore; the
        // sink has its four bytes by then all the same.
        QCOMPARE(parser.feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\ngood\r\n"),
                 Result::needMore);
        QCOMPARE(seen, QByteArray("good"));
        // The exception does not leave feed: it comes back as sinkFailed and is kept for
        // sinkError. The final chunk in the same bytes does not turn the answer into a complete
        // one.
        QCOMPARE(parser.feed("4\r\nstop\r\n0\r\n\r\n"), Result::sinkFailed);
        QVERIFY(parser.sinkError());
        // Bytes handed to the sink are not collected a second time in the body.
        QVERIFY(parser.takeBody().isEmpty());

        HttpAnswerParser refused; // a failing status keeps its body for the error message
        refused.setBodySink([](QByteArrayView) { QFAIL("an error answer reached the import"); });
        QCOMPARE(refused.feed("HTTP/1.1 500 Error\r\nContent-Length: 4\r\n\r\nboom"), Result::complete);
        QCOMPARE(refused.takeBody(), QByteArray("boom"));
    }
};

QTEST_GUILESS_MAIN(TestHttpAnswer)
#include "tst_http_answer.moc"
