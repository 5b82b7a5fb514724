// Reading and writing the cloud's record lists: 100,000 companies as one JSON array.
#include "model/AdminCompany.h"
#include "model/JsonArrayChunks.h"

#include <benchmark/benchmark.h>

namespace {
// Times three operations on one generated list of companies: decoding the JSON array, cutting it
// into chunks and encoding it again. Each benchmark prepares its input through this function
// before its timed loop, so building the records is not measured. The record count comes from the
// benchmark's Arg, read as state.range(0).
QByteArray companiesJson(int count) {
    QList<AdminCompany> companies;
    companies.reserve(count);
    for (int i = 0; i < count; ++i) {
        AdminCompany company;
        // Ids start at 1 while the texts count from 0: the first record has id 1 and code C0.
        company.externalIntId = i + 1;
        company.code = QStringLiteral("C%1").arg(i);
        company.name = QStringLiteral("Company %1").arg(i);
        company.address = QStringLiteral("%1 Main Street, Brussels").arg(i);
        company.email = QStringLiteral("office%1@example.com").arg(i);
        company.billUnitPrice = 12.5f;
        company.created = DateTime::fromIsoString(u"2024-05-01T10:00:00.123Z");
        company.modified = company.created;
        company.createdBy = QStringLiteral("seed");
        company.modifiedBy = QStringLiteral("seed");
        companies.append(company);
    }
    return RecordJson::listToJson(companies);
}

void readCompanyList(benchmark::State &state) {
    const QByteArray json = companiesJson(int(state.range(0)));
    for (auto _ : state) {
        auto companies = AdminCompany::listFromJson(json);
        benchmark::DoNotOptimize(companies);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(readCompanyList)->Arg(100000)->Unit(benchmark::kMillisecond);

// Cutting the list into chunks of whole records as it arrives in 64 KiB pieces, as an import does
// before decoding them.
void cutCompanyList(benchmark::State &state) {
    const QByteArray json = companiesJson(int(state.range(0)));
    // The type is qsizetype because std::min below needs both arguments to have the same type.
    constexpr qsizetype kPiece = 64 * 1024;
    for (auto _ : state) {
        qsizetype chunkCount = 0;
        // Built anew in each iteration, so no partial record carries over; chunkCount is declared
        // first because the callback holds a reference to it.
        JsonArrayChunks chunks(1 << 20, [&chunkCount](QByteArray chunk, qint64) {
            benchmark::DoNotOptimize(chunk.data());
            ++chunkCount;
        });
        // The last piece is shortened to stay within the array: 150,000 bytes would arrive as
        // 65,536, 65,536 and 18,928.
        for (qsizetype at = 0; at < json.size(); at += kPiece)
            chunks.append(QByteArrayView(json).sliced(at, std::min(kPiece, json.size() - at)));
        chunks.finish();
        benchmark::DoNotOptimize(chunkCount);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(cutCompanyList)->Arg(100000)->Unit(benchmark::kMillisecond);

void writeCompanyList(benchmark::State &state) {
    // Decoded once, ahead of the loop, so only the encoding is timed.
    QList<AdminCompany> companies = *AdminCompany::listFromJson(companiesJson(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordJson::listToJson(companies));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(writeCompanyList)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
