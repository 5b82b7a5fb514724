// Local store figures on a store of 100,000 companies:
//   put one record per transaction, put many inside one transaction,
//   lookup by externalIntId, and a list page (20 rows, "contains" search, sorted by name).
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The number also keeps the records apart: the fill uses makeCompany(0) to makeCompany(99999),
// single puts count up from 100000 and batches from 200000.
constexpr int kCompanies = 100000;

AdminCompany makeCompany(int i) {
    AdminCompany company;
    company.externalIntId = i + 1;
    company.code = QStringLiteral("C%1").arg(i);
    // The group number in front makes name order differ from insertion order: 1000 gives "Company
    // 3 1000", which shares its group with 3 and 997 + 3.
    company.name = QStringLiteral("Company %1 %2").arg(i % 997).arg(i);
    company.address = QStringLiteral("%1 Main Street, Brussels").arg(i);
    company.email = QStringLiteral("office%1@example.com").arg(i);
    company.vatCountry = QStringLiteral("BE");
    company.vatNumber = QStringLiteral("0%1").arg(400000000 + i);
    company.createdBy = QStringLiteral("bench");
    company.modifiedBy = QStringLiteral("bench");
    company.created = DateTime::currentDateTime();
    company.modified = company.created;
    return company;
}

// One store of kCompanies companies for the whole run.
Store &filledStore() {
    // Being static, the directory outlives every benchmark and is removed when the process exits.
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        LocalStoreService::setDataDirectory(dir.path());
        QList<AdminCompany> companies;
        companies.reserve(kCompanies);
        for (int i = 0; i < kCompanies; ++i)
            companies.append(makeCompany(i));
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);
        // Set only once putMany has returned, so an exception during the fill leaves the store
        // marked as unfilled.
        filled = true;
    }
    return LocalStoreService::get();
}

void putOnePerTransaction(benchmark::State &state) {
    auto companies = filledStore().collection<AdminCompany>();
    int i = kCompanies;
    for (auto _ : state) {
        // Building the record is part of the measured time here, while the batch benchmark pauses
        // the clock for it.
        AdminCompany company = makeCompany(i++);
        companies.put(company);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(putOnePerTransaction)->Unit(benchmark::kMicrosecond);

void putManyInOneTransaction(benchmark::State &state) {
    auto companies = filledStore().collection<AdminCompany>();
    int i = 2 * kCompanies;
    for (auto _ : state) {
        state.PauseTiming();
        QList<AdminCompany> batch;
        batch.reserve(state.range(0));
        for (int n = 0; n < state.range(0); ++n)
            batch.append(makeCompany(i++));
        state.ResumeTiming();
        companies.putMany(batch);
    }
    // Counts records rather than batches, 1000 per iteration, so the rate compares with that of
    // single puts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(putManyInOneTransaction)->Arg(1000)->Unit(benchmark::kMillisecond);

void lookupByExternalIntId(benchmark::State &state) {
    auto companies = filledStore().collection<AdminCompany>();
    // The fixed seed gives the same sequence of ids in every run.
    QRandomGenerator random(42);
    for (auto _ : state) {
        // bounded() gives 0 to 99999, so the id is 1 to 100000, exactly the externalIntId values
        // of the fill.
        const qint64 sqlId = random.bounded(kCompanies) + 1;
        benchmark::DoNotOptimize(companies.query().equal("externalIntId", sqlId).findFirst());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(lookupByExternalIntId)->Unit(benchmark::kMicrosecond);

void pageQuery(benchmark::State &state) {
    auto companies = filledStore().collection<AdminCompany>();
    int page = 0;
    for (auto _ : state) {
        // "y 12" matches the groups 12 and 120 to 129, which is 1111 companies of the fill (11
        // groups of 101). The offset cycles through 0, 20, ... 180, so each of the ten pages is
        // full.
        benchmark::DoNotOptimize(companies.query()
                                     .contains("name", QStringLiteral("y 12"))
                                     .orderBy("name", QueryCore::Ascending, true)
                                     .offset(20 * (page++ % 10))
                                     .limit(20)
                                     .find());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pageQuery)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Benchmarks run in the order they are registered above, so without a filter the lookups and
    // pages read a store already enlarged by the puts.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
