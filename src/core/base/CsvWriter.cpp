#include "CsvWriter.h"

#include "Failure.h"
#include "TS.h"

#include <QIODevice>

namespace {
// Past this the buffer goes to the device: a few lines of a wide table.
constexpr qsizetype kFlushBytes = qsizetype(64) * 1024;

bool opensFormula(const QString &text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

bool needsQuotes(const QString &text) {
    for (const QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}
} // namespace

CsvWriter::CsvWriter(QIODevice &out) : m_out(out) {}

CsvWriter::~CsvWriter() {
    try {
        flush();
    } catch (const Failure &) {
        // Already unwinding or closing: the caller that cares called flush() first.
    }
}

QByteArray CsvWriter::field(const CsvCell &cell) {
    QString text = cell.text;
    if (!cell.number && opensFormula(text))
        text.prepend(u'\'');
    if (!needsQuotes(text))
        return text.toUtf8();
    text.replace(u'"', QLatin1String("\"\""));
    return '"' + text.toUtf8() + '"';
}

void CsvWriter::begin() {
    if (m_begun)
        return;
    m_begun = true;
    m_buffer += "\xEF\xBB\xBF";
}

void CsvWriter::writeHeader(const QStringList &names) {
    QList<CsvCell> cells;
    cells.reserve(names.size());
    for (const QString &name : names)
        cells.append(CsvCell::plain(name));
    writeRow(cells);
}

void CsvWriter::writeRow(const QList<CsvCell> &cells) {
    begin();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        m_buffer += field(cells[i]);
    }
    endRow();
}

void CsvWriter::endRow() {
    m_buffer += "\r\n";
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void CsvWriter::flush() {
    begin();
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const qint64 written = m_out.write(m_buffer.constData() + done, m_buffer.size() - done);
        if (written <= 0)
            throw Failure(TS::l(QStringLiteral("Cannot write the file: %1")).arg(m_out.errorString()));
        done += written;
    }
    m_buffer.clear();
}
