#pragma once

#include "store/LocalStoreService.h"

#include <QTemporaryDir>

// A fresh data directory for one test: this thread's local store is opened there, and closed
// again when the fixture goes.
class TempStore {
public:
    TempStore();
    ~TempStore();

    QString directory() const { return m_dir.path(); }
    Store &store() { return LocalStoreService::get(); }

private:
    QTemporaryDir m_dir;
};
