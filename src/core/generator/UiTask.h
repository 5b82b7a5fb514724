#pragma once

#include "GenControl.h"

#include <QCoro/QCoroTask>
#include <exception>

// How the screens start a coroutine that nobody awaits (a click, a focus change, a command). QCoro
// stores the exception of such a task and drops it with the task, so a failure would vanish
// without a trace; here it is logged, and shown in the "OK" pop-up while the page is still shown.
class UiTask {
public:
    template <class T> static void start(ScreenContext context, QCoro::Task<T> task) {
        guarded<T>(std::move(context), std::move(task));
    }

    // The task, awaitable, with the same handling of a failure: it never throws.
    template <class T> static QCoro::Task<> guarded(ScreenContext context, QCoro::Task<T> task) {
        try {
            co_await std::move(task);
        } catch (...) {
            failed(context, std::current_exception());
        }
    }

    // What a failure of a started task does: the log entry and, on a shown page, the message.
    static void failed(const ScreenContext &context, std::exception_ptr error);
    // The text shown for a failure.
    static QString messageOf(std::exception_ptr error);
};
