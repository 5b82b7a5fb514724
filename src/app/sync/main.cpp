#include "SyncCommand.h"
#include "SyncOptions.h"
#include "SyncReport.h"
#include "base/TaskWait.h"
#include "cloud/CloudProxy.h"
#include "cloud/NetworkAccess.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
// The engine's log goes to standard error and quotes the cloud's texts: escaped like the rest.
void printLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const QString line = SyncReport::printable(qFormatLogMessage(type, context, message));
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(printLogLine);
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
    if (!options.proxyCredentialsFile.isEmpty()) {
        QString error;
        if (!CloudProxy::readCredentialsFile(options.proxyCredentialsFile, &error)) {
            std::fprintf(stderr, "orvane-sync: %s\n", qPrintable(error));
            return int(SyncExit::usage);
        }
    }

    if (!options.caFile.isEmpty() && !NetworkAccess::trustAuthoritiesFrom(options.caFile)) {
        std::fprintf(stderr, "orvane-sync: no certificate authority could be read from %s\n",
                     qPrintable(options.caFile));
        return int(SyncExit::usage);
    }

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
