// A full import of the companies of a seeded orvane-cloud into an empty store, next to the
// store's own put rate for the same records measured in the same run.
//
//   build-cloud/bench/import_bench [--companies=N] [benchmark options]
#include "BenchCloud.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/NetworkAccess.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "sync/TableImport.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
// Number of companies the server is seeded with. main must read the option before it starts the
// cloud.
int companies = 100000;
// Address and session token shared by login, the fetch in main and the import; main sets the
// address before login adds the token.
ApiParam api;
// Sorted by externalIntId in main, so last() carries the highest id.
QList<AdminCompany> records; // what the cloud holds, for the put benchmarks

// A fresh, empty store in its own directory, closed again when it goes.
class EmptyStore {
public:
    // The directory has to be set before the store is opened. Both calls are static and act on
    // shared state, so each benchmark ends one EmptyStore before it makes the next.
    EmptyStore() {
        LocalStoreService::setDataDirectory(m_dir.path());
        m_store = &LocalStoreService::openSync();
    }
    // Runs before the members are destroyed, so the store is fully closed while its temporary
    // directory still exists.
    ~EmptyStore() {
        waitForTask(LocalStoreService::close());
        LocalStoreService::setDataDirectory({});
    }
    Store &store() { return *m_store; }

private:
    QTemporaryDir m_dir;
    Store *m_store = nullptr;
};

// Times the import alone: creating the store, counting the result and closing the store happen
// while the clock is paused.
void importCompanies(benchmark::State &state) {
    qint64 imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        Synchronization sync = SynchronizationLDAO::newImport();
        state.ResumeTiming();
        // Waits for the import to complete, so the count below sees its final state. The last
        // argument is the highest id in the cloud.
        waitForTask(TableImport<AdminCompanyDAO>::importInStore(empty->store(), api, sync,
                                                                records.last().externalIntId));
        state.PauseTiming();
        imported = empty->store().collection<AdminCompany>().count();
        if (imported != records.size())
            state.SkipWithError("the import did not bring every company");
        empty.reset();
        state.ResumeTiming();
    }
    // The counter takes the records of one iteration and the library scales them by iterations and
    // time: 100,000 records in 4 s show as 25,000 per second.
    state.counters["records/s"] =
        benchmark::Counter(double(imported), benchmark::Counter::kIsIterationInvariantRate);
}

// Each record in its own write transaction, as the import writes them.
void putEach(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        // The store is given this list and not `records`, which the other benchmarks still need
        // unchanged.
        QList<AdminCompany> copy = records;
        Collection<AdminCompany> collection = empty->store().collection<AdminCompany>();
        state.ResumeTiming();
        for (AdminCompany &record : copy)
            collection.put(record);
        state.PauseTiming();
        empty.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(records.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// All records in one write transaction: the store's ceiling.
void putMany(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto empty = std::make_unique<EmptyStore>();
        QList<AdminCompany> copy = records;
        state.ResumeTiming();
        // Same records and same empty store as in putEach, so the two rates differ by the way of
        // writing.
        empty->store().collection<AdminCompany>().putMany(copy);
        state.PauseTiming();
        empty.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(records.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// Needs api.baseUrl, which ends in a slash, so the path is appended without one. The body of the
// answer is the token for later requests.
bool login(const QString &password) {
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(api.baseUrl + QStringLiteral("loginadmin"));
    request.headers = {{"Accept", "text/plain"}, {"content-type", "application/json"}};
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("userName"), QStringLiteral("admin")},
                                             {QStringLiteral("password"), password}})
                       .toJson(QJsonDocument::Compact);
    const HttpAnswer answer = waitForTask(NetworkAccess::send(request));
    api.dbToken = QString::fromUtf8(answer.body);
    return answer.status == 200;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--companies=", 12) == 0)
            companies = QByteArray(argv[i] + 12).toInt();
    // Runs after the loop above has read --companies; it takes the library's own options out of
    // argv.
    benchmark::Initialize(&argc, argv);
    LogService::logLevelConsole = LogService::Info; // the import prints its request and store times

    // Lives until main returns, so the server is up for every benchmark and is ended on the early
    // return too.
    BenchCloud cloud;
    const bool up = cloud.start(companies);
    api.baseUrl = cloud.baseUrl();
    if (!up || !login(cloud.password())) {
        std::fprintf(stderr, "orvane-cloud did not come up\n");
        return 1;
    }
    records = waitForTask(AdminCompanyDAO::getList(api));
    // The import benchmark takes its upper id from the last record, which is the highest only
    // after this sort.
    std::sort(records.begin(), records.end(),
              [](const AdminCompany &a, const AdminCompany &b) { return a.externalIntId < b.externalIntId; });
    // Goes to stderr, apart from the result table that the library writes to stdout.
    std::fprintf(stderr, "%lld companies in the cloud\n", static_cast<long long>(records.size()));

    // Registered here, once the cloud is up and `records` is filled. Real time is used because an
    // import also waits for the network, which CPU time would leave out.
    benchmark::RegisterBenchmark("import_full_companies", importCompanies)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark("store_put_each", putEach)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark("store_put_many", putMany)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
