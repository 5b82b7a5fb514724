#pragma once

#include "local/LogService.h"

#include <QCoro/QCoroTask>
#include <functional>

// Starts a task and leaves it to run: a failure is logged, never thrown into the event loop;
// `done` runs when it has ended either way.
template <class T> void runDetached(QCoro::Task<T> task, std::function<void()> done = {}) {
    [](QCoro::Task<T> running, std::function<void()> whenDone) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const std::exception &error) {
            LogService::exception(QString::fromUtf8(error.what()));
        }
        if (whenDone)
            whenDone();
    }(std::move(task), std::move(done));
}
