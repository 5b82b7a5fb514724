// The store's own ceiling for the rows of an import: every row of a data directory loaded again
// into an empty store by a bare program, one write transaction per collection with its secondary
// indexes built afterwards. scripts/bench-sync runs it on the store its import has just filled,
// so that the import's rate can be set against it.
//
//   build/bench/store_load_bench DATA_DIRECTORY
#include "store/Collection.h"
#include "store/Collections.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_load_bench DATA_DIRECTORY\n");
        return 2;
    }
    QTemporaryDir targetDir;
    try {
        Store source(QString::fromLocal8Bit(argv[1]));
        Store target(targetDir.path());
        qint64 rows = 0;
        qint64 nanoseconds = 0;
        forEachCollection([&]<class R>() {
            QList<R> records = source.collection<R>().query().find(); // read outside the clock
            for (R &record : records)
                record.id = kNewKey;
            QElapsedTimer timer;
            timer.start();
            target.dropIndexesForLoad(R::collection);
            target.collection<R>().putMany(records);
            target.buildIndexes();
            nanoseconds += timer.nsecsElapsed();
            rows += records.size();
        });
        const double seconds = double(nanoseconds) / 1e9;
        std::printf("bare load: %lld rows in %.2f s = %.0f rows/s\n", static_cast<long long>(rows), seconds,
                    double(rows) / seconds);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "store_load_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
