#pragma once

#include "model/Synchronization.h"

#include <QString>
#include <QStringList>

class Store;

// The texts orvane-sync prints: journal entries as the synchronization screen words them,
// progress lines and the per-collection status.
namespace SyncReport {
// "#12 import failed"
QString heading(const Synchronization &entry);
// The heading, the entry's lines with its error message, and its table report.
QString entryText(const Synchronization &entry);
// "import admincompany 300/500" while a table is being synchronized, else "".
QString progressLine(const Synchronization &entry);
// "AdminCompany 500 0" for each collection, in the store's order.
QStringList statusLines(Store &store);
// The text with control characters and terminal escape sequences shown escaped ("\x1B"), line
// breaks and tabs kept: what the cloud sends must not steer the operator's terminal.
QString printable(const QString &text);
} // namespace SyncReport
