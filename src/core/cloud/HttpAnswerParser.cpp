#include "HttpAnswerParser.h"

namespace {
bool isTokenChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f)
        return false;
    return !QByteArrayView("\"(),/:;<=>?@[\\]{}").contains(c);
}

bool isToken(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// A header value may hold visible characters, blanks and tabs, and bytes of other encodings.
bool isFieldValue(QByteArrayView text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

bool isDigits(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The comma-separated tokens of a header, in lower case.
QList<QByteArray> tokens(const QByteArray &value) {
    QList<QByteArray> out;
    for (const QByteArray &part : value.split(','))
        if (const QByteArray token = part.trimmed().toLower(); !token.isEmpty())
            out.append(token);
    return out;
}
} // namespace

HttpAnswerParser::HttpAnswerParser(qint64 maxBodyBytes, bool headRequest)
    : m_maxBodyBytes(maxBodyBytes), m_headRequest(headRequest) {}

QByteArray HttpAnswerParser::header(const QByteArray &lowerCaseName) const {
    for (const auto &[name, value] : m_headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

bool HttpAnswerParser::reusable() const {
    if (m_result != Result::complete || !m_buffer.isEmpty() || m_endsWithConnection)
        return false;
    const QList<QByteArray> connection = tokens(header("connection"));
    return m_http10 ? connection.contains("keep-alive") : !connection.contains("close");
}

HttpAnswerParser::Result HttpAnswerParser::feed(QByteArrayView bytes) {
    if (m_result == Result::complete)
        m_buffer.append(bytes); // whatever follows the answer makes the connection unfit for another
    if (m_result != Result::needMore)
        return m_result;
    m_buffer.append(bytes);
    parse();
    return m_result;
}

HttpAnswerParser::Result HttpAnswerParser::feedOwned(QByteArray &&bytes) {
    if (m_result != Result::needMore || !m_buffer.isEmpty())
        return feed(QByteArrayView(bytes));
    m_buffer = std::move(bytes);
    parse();
    return m_result;
}

HttpAnswerParser::Result HttpAnswerParser::closed(bool orderly) {
    if (m_result != Result::needMore)
        return m_result;
    if (m_stage == Stage::untilClose) {
        if (orderly)
            m_result = Result::complete;
        else
            fail(Result::malformed, QStringLiteral("connection ended without its close alert after %1 bytes: "
                                                   "the answer may be cut")
                                        .arg(m_received));
    } else if (m_stage == Stage::head) {
        fail(Result::malformed, QStringLiteral("connection closed before a complete answer head (%1 bytes)")
                                    .arg(m_buffer.size()));
    } else {
        fail(Result::malformed, QStringLiteral("answer cut after %1 of %2 bytes")
                                    .arg(m_received)
                                    .arg(m_expected >= 0 ? QString::number(m_expected)
                                                         : QStringLiteral("an unknown number of")));
    }
    return m_result;
}

bool HttpAnswerParser::fail(Result result, const QString &error) {
    m_result = result;
    m_error = error;
    return false;
}

void HttpAnswerParser::parse() {
    for (bool progress = true; progress && m_result == Result::needMore;) {
        switch (m_stage) {
        case Stage::head: {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0 ? m_buffer.size() > kMaxHeadBytes + 3 : end + 4 > kMaxHeadBytes) {
                fail(Result::malformed,
                     QStringLiteral("answer head larger than %1 bytes").arg(kMaxHeadBytes));
                return;
            }
            progress = end >= 0 && parseHead(end);
            break;
        }
        case Stage::sizedBody:
            progress = takeRemaining(Stage::done);
            break;
        case Stage::chunkSize:
            progress = parseChunkSize();
            break;
        case Stage::chunkData:
            progress = takeRemaining(Stage::chunkEnd);
            break;
        case Stage::chunkEnd:
            if (m_buffer.size() < 2)
                return;
            if (!m_buffer.startsWith("\r\n")) {
                fail(Result::malformed, QStringLiteral("chunk not followed by its line end"));
                return;
            }
            m_buffer.remove(0, 2);
            progress = countFraming(2);
            m_stage = Stage::chunkSize;
            break;
        case Stage::trailers:
            progress = parseTrailers();
            break;
        case Stage::untilClose:
            progress = !m_buffer.isEmpty() && takeBody(m_buffer.size());
            break;
        case Stage::done:
            m_result = Result::complete;
            return;
        }
    }
}

bool HttpAnswerParser::parseHead(qsizetype end) {
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    // Each line ends with CR LF; a bare CR or LF inside a line is not HTTP.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const bool last = i + 1 == lines.size();
        if ((!last && !line.endsWith('\r')) || line.chopped(last ? 0 : 1).contains('\r'))
            return fail(Result::malformed, QStringLiteral("answer head with a bare line break"));
    }
    const QByteArray statusLine = lines.value(0).chopped(lines.size() > 1 ? 1 : 0);
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = parts.size() >= 2 && parts[1].size() == 3 && isDigits(parts[1]);
    m_status = ok ? parts[1].toInt() : 0;
    if (!ok || (parts[0] != "HTTP/1.1" && parts[0] != "HTTP/1.0") || m_status < 100 || m_status > 599)
        return fail(Result::malformed, QStringLiteral("not an HTTP answer"));
    m_http10 = parts[0] == "HTTP/1.0";
    if (lines.size() - 1 > kMaxHeaders)
        return fail(Result::malformed, QStringLiteral("more than %1 header lines").arg(kMaxHeaders));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (!parseHeaderLine(i + 1 == lines.size() ? line : line.chopped(1)))
            return false;
    }
    m_buffer.remove(0, end + 4);
    if (m_status < 200) {
        if (m_status == 101)
            return fail(Result::malformed, QStringLiteral("unasked protocol switch"));
        m_headers.clear(); // 100 Continue and the like: the real answer follows
        return true;
    }
    return frameBody();
}

bool HttpAnswerParser::parseHeaderLine(const QByteArray &line) {
    if (line.startsWith(' ') || line.startsWith('\t'))
        return fail(Result::malformed, QStringLiteral("folded header line"));
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
        return fail(Result::malformed, QStringLiteral("malformed header line"));
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (!isFieldValue(value))
        return fail(Result::malformed, QStringLiteral("control character in a header"));
    m_headers.append({line.left(colon).toLower(), value});
    return true;
}

// How the body ends: by its announced length, by a zero-sized chunk, or by the end of the
// connection. Any doubt between two of these is an error, never a guess.
bool HttpAnswerParser::frameBody() {
    QByteArray length;
    QList<QByteArray> codings;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        if (name == "content-length") {
            for (const QByteArray &part : value.split(',')) {
                const QByteArray one = part.trimmed();
                if (!isDigits(one) || (!length.isEmpty() && one.toLongLong() != length.toLongLong()))
                    return fail(Result::malformed, QStringLiteral("invalid or conflicting content-length"));
                length = one;
            }
        } else if (name == "transfer-encoding") {
            codings += tokens(value);
        }
    }
    if (m_headRequest || m_status == 204 || m_status == 304) {
        m_stage = Stage::done; // no body, whatever the head says
        return true;
    }
    if (!codings.isEmpty()) {
        if (codings != QList<QByteArray>{"chunked"})
            return fail(Result::malformed, QStringLiteral("unsupported transfer-encoding '%1'")
                                               .arg(QString::fromLatin1(header("transfer-encoding"))));
        if (!length.isEmpty())
            return fail(Result::malformed, QStringLiteral("both content-length and chunks"));
        m_stage = Stage::chunkSize;
        return true;
    }
    if (!length.isEmpty()) {
        m_expected = length.toLongLong();
        if (m_maxBodyBytes > 0 && m_expected > m_maxBodyBytes)
            return fail(Result::tooLarge, QStringLiteral("announced %1 bytes").arg(m_expected));
        m_remaining = m_expected;
        m_stage = m_expected == 0 ? Stage::done : Stage::sizedBody;
        return true;
    }
    m_stage = Stage::untilClose;
    m_endsWithConnection = true;
    return true;
}

bool HttpAnswerParser::parseChunkSize() {
    // Until its line end is in, the buffer may hold a line of the largest size and its CR.
    const qsizetype end = m_buffer.indexOf("\r\n");
    if (end < 0 ? m_buffer.size() > kMaxChunkLine + 1 : end > kMaxChunkLine)
        return fail(Result::malformed,
                    QStringLiteral("chunk size line longer than %1 bytes").arg(kMaxChunkLine));
    if (end < 0)
        return false;
    const QByteArray line = m_buffer.left(end);
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray size = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    bool ok = !size.isEmpty() && size.size() <= 15;
    for (const char c : size)
        ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok || !isFieldValue(line))
        return fail(Result::malformed, QStringLiteral("invalid chunk size"));
    m_remaining = size.toLongLong(nullptr, 16);
    m_buffer.remove(0, end + 2);
    m_stage = m_remaining == 0 ? Stage::trailers : Stage::chunkData;
    return countFraming(end + 2);
}

// After the last chunk: header lines of no use here, up to an empty line.
bool HttpAnswerParser::parseTrailers() {
    const qsizetype end = m_buffer.indexOf("\r\n");
    if (end < 0 ? m_buffer.size() > kMaxHeadBytes + 1 : end > kMaxHeadBytes)
        return fail(Result::malformed, QStringLiteral("trailer larger than %1 bytes").arg(kMaxHeadBytes));
    if (end < 0)
        return false;
    if (end > 0 && !isFieldValue(QByteArrayView(m_buffer).first(end)))
        return fail(Result::malformed, QStringLiteral("control character in a trailer"));
    m_buffer.remove(0, end + 2);
    if (end == 0)
        m_stage = Stage::done;
    return countFraming(end + 2);
}

bool HttpAnswerParser::countFraming(qsizetype bytes) {
    m_framing += bytes;
    if (m_maxBodyBytes > 0 && m_received + m_framing > m_maxBodyBytes)
        return fail(Result::tooLarge, QStringLiteral("more than %1 bytes").arg(m_maxBodyBytes));
    return true;
}

bool HttpAnswerParser::takeBody(qsizetype count) {
    if (m_maxBodyBytes > 0 && m_received + m_framing + count > m_maxBodyBytes)
        return fail(Result::tooLarge, QStringLiteral("more than %1 bytes").arg(m_maxBodyBytes));
    if (m_sink && m_status == 200) {
        try {
            m_sink(QByteArrayView(m_buffer.constData(), count));
        } catch (...) {
            m_sinkError = std::current_exception();
            return fail(Result::sinkFailed, QStringLiteral("the answer's reader failed"));
        }
    } else {
        m_body.append(m_buffer.constData(), count);
    }
    m_received += count;
    m_buffer.remove(0, count);
    return true;
}

// Moves what has arrived of the announced length (of the body or of a chunk) into the body, going
// on to `next` once all of it is there; false when nothing more can be done now.
bool HttpAnswerParser::takeRemaining(Stage next) {
    const qsizetype count = qsizetype(std::min<qint64>(m_remaining, m_buffer.size()));
    if (count == 0 || !takeBody(count))
        return false;
    m_remaining -= count;
    if (m_remaining == 0)
        m_stage = next;
    return true;
}
