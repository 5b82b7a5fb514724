/*
 * Drives one CSV export from a row source through a CsvWriter into a file or an open device. Both
 * constructors end by writing the header, then each step() writes one chunk until a short one ends
 * the run. m_finished, set by the last step or by cancel(), makes later steps do nothing.
 */
#include "CsvExportRun.h"

#include "base/Failure.h"
#include "base/TS.h"

namespace {
Failure cannotWrite(const QString &reason) {
    return Failure(TS::l(QStringLiteral("Cannot write the file: %1")).arg(reason));
}
} // namespace

CsvExportRun::CsvExportRun(std::unique_ptr<GenListExport> rows, const QString &path)
    : m_rows(std::move(rows)), m_file(std::make_unique<QSaveFile>(path)) {
    if (!m_file->open(QIODevice::WriteOnly))
        throw cannotWrite(m_file->errorString());
    m_writer = std::make_unique<CsvWriter>(*m_file);
    start();
}

CsvExportRun::CsvExportRun(std::unique_ptr<GenListExport> rows, QIODevice &out)
    : m_rows(std::move(rows)), m_writer(std::make_unique<CsvWriter>(out)) {
    start();
}

CsvExportRun::~CsvExportRun() {
    // Unfinished, the temporary file goes without taking the file's name.
    if (!m_finished)
        cancel();
}

void CsvExportRun::start() {
    m_total = m_rows->total();
    m_writer->writeHeader(m_rows->columns());
}

bool CsvExportRun::step() {
    if (m_finished)
        return false;
    const qint64 written = m_rows->writeNext(*m_writer, kChunk);
    m_written += written;
    // A full chunk may not be the last one: 2500 records end on the third step with 500, and 2000
    // also take a third step, which writes 0.
    if (written == kChunk)
        return true;
    // Buffered text must reach the file before commit() gives it its name. If the commit fails,
    // m_finished is still false, so the destructor cancels.
    m_writer->flush();
    if (m_file && !m_file->commit())
        throw cannotWrite(m_file->errorString());
    m_finished = true;
    return false;
}

void CsvExportRun::runToEnd() {
    while (step()) {
    }
}

void CsvExportRun::cancel() {
    if (m_file && !m_finished) {
        // The writer refers to the file, so it has to go first.
        m_writer.reset(); // its last flush may fail: the file is dropped anyway
        m_file->cancelWriting();
        m_file.reset();
    }
    m_finished = true;
}
