#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built orvane-sync, run as a script runs it: without the environment's cloud address and
// data directory, so that only the arguments say where.
inline const QString kSync = QStringLiteral(ORVANE_BINARY_DIR "/src/app/orvane-sync");

// What one run of orvane-sync printed and answered (not the engine's SyncRun).
struct SyncOutcome {
    int code = -1;
    QString out;
    QString err;
    QByteArray outBytes; // standard output as written (a CSV)
};

inline SyncOutcome runSync(const QStringList &arguments, const QByteArray &input = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVANE_API_URL"));
    env.remove(QStringLiteral("ORVANE_DATA_DIR"));
    process.setProcessEnvironment(env);
    process.start(kSync, arguments);
    process.write(input);
    process.closeWriteChannel();
    SyncOutcome run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("orvane-sync did not end");
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
