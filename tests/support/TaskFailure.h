#pragma once

#include "base/Failure.h"
#include "base/TaskWait.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// What a user sees when the cloud cannot be reached.
inline const QString kConnectionMessage =
    QStringLiteral("Cannot connect to server.\nCheck your internet connection.");

// The message a task failed with, or nothing when it succeeded.
template <class T> std::optional<QString> failureOf(QCoro::Task<T> task) {
    try {
        waitForTask(std::move(task));
    } catch (const Failure &failure) {
        return failure.message();
    }
    return std::nullopt;
}
