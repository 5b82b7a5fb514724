#pragma once

#include "base/CsvWriter.h"

#include <QStringList>

// The records of one list, as it stood when the export was asked for (its search and first
// controls), handed out in list order a few at a time, so that a list of any length is written
// with flat memory. Made by GenListForm::genListExport; used on the thread that made it (it reads
// that thread's store connection).
class GenListExport {
public:
    virtual ~GenListExport() = default;

    // The names of the columns written, in order.
    virtual QStringList columns() const = 0;
    // How many records match now; the export may end with a few more or less when the store
    // changes meanwhile.
    virtual qint64 total() = 0;
    // Writes up to `count` of the next records and answers how many; 0 at the end.
    virtual qint64 writeNext(CsvWriter &writer, qint64 count) = 0;
};
