#include "SyncCommand.h"
#include "SyncOptions.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-sync"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));

    const SyncOptions options = SyncOptions::parse(QCoreApplication::arguments());
    if (!options.help.isEmpty()) {
        std::fputs(qPrintable(options.help), stdout);
        return int(SyncExit::ok);
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return int(SyncExit::usage);
    }
    if (!options.dataDir.isEmpty())
        LocalStoreService::setDataDirectory(options.dataDir);
    SessionService::setBaseUrl(options.apiUrl);

    int code = int(SyncExit::runFailed);
    {
        SyncCommand command(options);
        code = waitForTask(command.run());
    }
    if (!BackgroundWorker::waitForAll()) {
        std::fputs("orvane-sync: a background run did not end in time\n", stderr);
        code = int(SyncExit::runFailed);
    }
    waitForTask(LocalStoreService::close());
    return code;
}
