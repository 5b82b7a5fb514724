#pragma once

#include "GenListExport.h"
#include "base/CsvWriter.h"

#include <QSaveFile>
#include <memory>

// One CSV export of a list, written a chunk of records at a time so that the caller can show
// progress and stay responsive between chunks. Into a file, it writes a temporary file beside it
// that takes the file's name only once the last record is in: cancelled, failed or abandoned, it
// leaves no half file and the old file, if any, as it was. Failures throw Failure.
class CsvExportRun {
public:
    static constexpr qint64 kChunk = 1000;

    // Into the file at `path`.
    CsvExportRun(std::unique_ptr<GenListExport> rows, const QString &path);
    // Into an open device (standard output), which is flushed at the end.
    CsvExportRun(std::unique_ptr<GenListExport> rows, QIODevice &out);
    ~CsvExportRun();
    CsvExportRun(const CsvExportRun &) = delete;
    CsvExportRun &operator=(const CsvExportRun &) = delete;

    // The records matching when the run began, and those written so far.
    qint64 total() const { return m_total; }
    qint64 written() const { return m_written; }
    bool finished() const { return m_finished; }

    // Writes the next chunk; at the end puts the file in place and answers false.
    bool step();
    // Writes every remaining chunk.
    void runToEnd();
    // Drops what was written to a file (a device keeps what it got).
    void cancel();

private:
    void start();

    std::unique_ptr<GenListExport> m_rows;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<CsvWriter> m_writer;
    qint64 m_total = 0;
    qint64 m_written = 0;
    bool m_finished = false;
};
