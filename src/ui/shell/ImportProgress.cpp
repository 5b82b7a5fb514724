#include "shell/ImportProgress.h"

#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "look/AppText.h"
#include "store/LocalStoreService.h"
#include "store/StoreNotifier.h"

#include <QVBoxLayout>

ImportProgress::ImportProgress(GenColor color, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("importProgress"));
    m_text = new AppText(QString(), TextType::primary);
    m_text->setObjectName(QStringLiteral("importProgressText"));
    m_text->setExplicitStyle(GenTextStyle{color, 14, 400});
    m_text->setTextAlign(GenTextAlign::center);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->addWidget(m_text);
    auto *journal = new StoreWatcher(QLatin1String(Synchronization::collection), this);
    connect(journal, &StoreWatcher::changed, this, &ImportProgress::refresh);
    refresh(); // a list opened while the import runs shows it at once
}

QString ImportProgress::text() const {
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

void ImportProgress::refresh() {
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
    m_text->setText(line);
    setVisible(!line.isEmpty());
}
