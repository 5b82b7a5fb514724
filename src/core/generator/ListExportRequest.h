#pragma once

#include "GenListExport.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// What an export of a list names from outside the window (orvane-sync csv): the list by its table
// name in any case, the search, and values for the list's first controls by their field names.
struct ListExportRequest {
    QString table;
    QString search;
    QList<std::pair<QString, QString>> filters; // (field name, value)
    QStringList columns;                        // none: all
    qint64 parentId = 0;
    QString parentTableName;
};

// The registered list's export with the request's search and first-control values. Throws
// Failure when the table, a filter's name, a choice's value or a column is unknown, naming the
// known ones.
QCoro::Task<std::unique_ptr<GenListExport>> makeListExport(ListExportRequest request);
