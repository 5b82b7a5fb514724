/*
 * Turns the exception of a failed screen task into a text, logs it and shows it if the page is
 * still there.
 */
#include "UiTask.h"

#include "UiHost.h"
#include "base/Failure.h"
#include "base/TS.h"
#include "local/LogService.h"

QString UiTask::messageOf(std::exception_ptr error) {
    try {
        // Rethrowing gives access to the exception's type. The pointer must not be null, as
        // std::rethrow_exception requires one that holds an exception.
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure.message();
    } catch (const std::exception &other) {
        return TS::l(QStringLiteral("An unexpected error occurred: ")) + QString::fromUtf8(other.what());
    } catch (...) {
        return TS::l(QStringLiteral("An unexpected error occurred."));
    }
}

void UiTask::failed(const ScreenContext &context, std::exception_ptr error) {
    const QString message = messageOf(error);
    LogService::exception(QStringLiteral("screen task failed: ") + message);
    // The log entry is already written, so a null context or a closed page loses only the pop-up.
    if (context && context->isShown())
        context->showMessage(message);
}
