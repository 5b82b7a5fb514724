/*
 * Points the local store at a temporary directory before opening it, and closes it before clearing
 * the path.
 */
#include "TempStore.h"
#include "base/TaskWait.h"

#include <QCoro/QCoroTask>

TempStore::TempStore() {
    LocalStoreService::setDataDirectory(m_dir.path());
    LocalStoreService::openSync();
}

TempStore::~TempStore() {
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory({});
}
