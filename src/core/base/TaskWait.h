#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

// QCoro::waitFor, but a failure of the task is thrown again here. QCoro 0.8's own waitFor never
// returns when the task it waits for throws.
namespace TaskWaitDetail {
template <class T> QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr *error) {
    std::optional<T> result;
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    co_return result;
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr *error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}
} // namespace TaskWaitDetail

template <class T> T waitForTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(TaskWaitDetail::captureVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor(TaskWaitDetail::capture(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
