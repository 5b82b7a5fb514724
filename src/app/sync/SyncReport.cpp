#include "SyncReport.h"

#include "local/SynchronizationLDAO.h"
#include "store/Collections.h"
#include "store/Store.h"
#include "store/SyncState.h"

namespace {
template <class R>
concept Flagged = requires(R record) {
    record.isToSynchronize;
};
} // namespace

QString SyncReport::heading(const Synchronization &entry) {
    return QLatin1Char('#') + QString::number(entry.id) + QLatin1Char(' ') +
           SynchronizationLDAO::typeToString(entry) + QLatin1Char(' ') +
           SynchronizationLDAO::statusToString(entry.status);
}

QString SyncReport::entryText(const Synchronization &entry) {
    QString text = heading(entry) + QLatin1Char('\n');
    for (const QString &line : SynchronizationLDAO::getListText(entry, true))
        text += line + QLatin1Char('\n');
    // The report repeats the entry's lines without the error message: print only its tables.
    QString report = SynchronizationLDAO::getText(entry);
    QString lines;
    for (const QString &line : SynchronizationLDAO::getListText(entry, false))
        lines += line + QLatin1Char('\n');
    if (report.startsWith(lines))
        report.remove(0, lines.size());
    return text + report;
}

QString SyncReport::progressLine(const Synchronization &entry) {
    return SynchronizationLDAO::getProgressText(entry);
}

QString SyncReport::printable(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7f && u <= 0x9f);
        if (control)
            out +=
                QStringLiteral("\\x") + QStringLiteral("%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QStringList SyncReport::statusLines(Store &store) {
    QStringList lines;
    forEachCollection([&]<class R>() {
        qint64 flagged = 0;
        if constexpr (Flagged<R>)
            flagged = store.collection<R>().query().equal("isToSynchronize", true).count();
        qint64 conflicts = 0;
        if constexpr (HasSqlId<R>)
            conflicts = SyncState::conflictCount(store.connection(), R::collection);
        lines << QLatin1String(R::collection) + QLatin1Char(' ') +
                     QString::number(store.collection<R>().count()) + QLatin1Char(' ') +
                     QString::number(flagged) + QLatin1Char(' ') + QString::number(conflicts);
    });
    return lines;
}
