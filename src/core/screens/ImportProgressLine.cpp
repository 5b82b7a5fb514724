#include "ImportProgressLine.h"

#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "store/StoreNotifier.h"

ImportProgressLine::ImportProgressLine(QObject *parent) : QObject(parent) {
    auto *journal = new StoreWatcher(QLatin1String(Synchronization::collection), this);
    connect(journal, &StoreWatcher::changed, this, &ImportProgressLine::refresh);
    refresh(); // a list opened while the import runs shows it at once
}

void ImportProgressLine::refresh() {
    QString line;
    try {
        // The store is closed and opened again during the sign-in.
        if (LocalStoreService::isOpen()) {
            const std::optional<Synchronization> latest = SynchronizationLDAO::getLatestSync();
            if (latest && latest->type == SynchronizationType::import && !latest->end.isValid())
                line = SynchronizationLDAO::getProgressText(*latest);
        }
    } catch (const std::exception &error) {
        qCWarning(lcOrvane).noquote() << "Import progress unknown:" << QString::fromUtf8(error.what());
    }
    m_text = line;
    emit changed(line);
}
