#include "TempStore.h"

#include <QCoro/QCoroTask>

TempStore::TempStore() {
    LocalStoreService::setDataDirectory(m_dir.path());
    LocalStoreService::openSync();
}

TempStore::~TempStore() {
    QCoro::waitFor(LocalStoreService::close());
    LocalStoreService::setDataDirectory({});
}
