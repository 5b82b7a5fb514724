// CSV export of the company list on a store of 1,000,000 companies (`--companies=N` for another
// size): every record, every column, written to a file in the list's order by the same path the
// window and `orvane-sync csv` take. Reports the time of each export and the process's peak
// memory during it (VmHWM, reset after the store is filled, so the fill's own peak is not counted).
//
//   build/bench/csv_bench [--companies=N] [--benchmark_repetitions=3]
#include "base/TaskWait.h"
#include "generator/CsvExportRun.h"
#include "generator/ListExportRequest.h"
#include "screens/RegisterGenListForm.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
int kCompanies = 1000000;
constexpr int kFillChunk = 20000;

// VmHWM of /proc/self/status, in KiB.
qint64 peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Lets VmHWM start again from the memory in use now.
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QTemporaryDir &directory() {
    static QTemporaryDir dir;
    return dir;
}

void fill() {
    LocalStoreService::setDataDirectory(directory().path());
    const char *const trades[] = {"Bakery", "Garage", "Consulting", "Pharmacy", "Builders", "Florist"};
    for (int first = 0; first < kCompanies; first += kFillChunk) {
        QList<AdminCompany> companies;
        for (int i = first; i < std::min(kCompanies, first + kFillChunk); ++i) {
            AdminCompany c;
            c.externalIntId = i + 1;
            c.code = QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
            c.name =
                QStringLiteral("%1 \"%2\", Liège %3").arg(QLatin1String(trades[i % 6])).arg(i % 977).arg(i);
            c.contact = QStringLiteral("Anne-Sophie Dupont");
            c.email = QStringLiteral("office@company%1.example").arg(i);
            c.address = QStringLiteral("Rue de la Station %1\n4000 Liège").arg(i % 200);
            c.resellerId = 1 + i % 50;
            c.language = QStringLiteral("FR");
            c.billUnitPrice = float(i % 100) - 20.5F;
            c.emailJson = QStringLiteral("{\"token\":\"not-written\"}");
            c.created = DateTime::currentDateTime();
            c.modified = c.created;
            companies.append(c);
        }
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);
    }
    RegisterGenListForm::registerAll();
}

void BM_CsvOfAllCompanies(benchmark::State &state) {
    static const bool filled = (fill(), true);
    (void)filled;
    const QString path = directory().filePath(QStringLiteral("AdminCompany.csv"));
    qint64 written = 0;
    resetPeak();
    const qint64 before = peakKiB();
    for (auto _ : state) {
        ListExportRequest request;
        request.table = QStringLiteral("AdminCompany");
        CsvExportRun run(waitForTask(makeListExport(request)), path);
        run.runToEnd();
        written = run.written();
    }
    state.counters["records"] = double(written);
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["rssBeforeMB"] = double(before) / 1024;
    state.counters["peakMB"] = double(peakKiB()) / 1024;
}
BENCHMARK(BM_CsvOfAllCompanies)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg = argv[i]; arg.startsWith("--companies="))
            kCompanies = arg.mid(12).toInt();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
