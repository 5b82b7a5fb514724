#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// One value of a CSV row. A number is one we wrote from a number field ourselves: it can carry no
// formula, so it is written as it is and a spreadsheet reads "-12" as minus twelve. Anything else
// is text, which may come from a customer, another administrator or the cloud.
struct CsvCell {
    QString text;
    bool number = false;

    static CsvCell plain(QString text) { return {std::move(text), false}; }
    static CsvCell numeric(QString text) { return {std::move(text), true}; }
};

// Writes RFC 4180 CSV in UTF-8 to a device, row by row, keeping only a small buffer: lines end with
// CRLF, and a field with a comma, a quote, CR or LF is quoted with its quotes doubled.
//
// The output begins with a UTF-8 byte order mark: without it the most used spreadsheet program
// opens a CSV in the computer's ANSI code page and shows accented names garbled, and the
// others (and Python's "utf-8-sig") skip it.
//
// A text that begins with `=`, `+`, `-`, `@`, a tab or a carriage return is written after an
// apostrophe, so that a spreadsheet shows it instead of running it as a formula (a name typed as
// `=HYPERLINK(…)` by a customer would otherwise run on the administrator's computer).
//
// Failures to write throw Failure with the device's reason.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice &out);
    ~CsvWriter();
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;

    void writeHeader(const QStringList &names);
    void writeRow(const QList<CsvCell> &cells);
    // Hands what is buffered to the device; done by the destructor too, where a failure goes
    // unreported: call it before closing the device.
    void flush();

    // One field as written, without separator.
    static QByteArray field(const CsvCell &cell);

private:
    void begin();
    void endRow();

    QIODevice &m_out;
    QByteArray m_buffer;
    bool m_begun = false;
};
