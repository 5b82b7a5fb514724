// Small calls to the cloud through the client's own HTTP stack, over HTTP and HTTPS: requests per
// second when the thread's connection is kept from one call to the next, and when every call opens
// a new one (the pool emptied before each), as a client without keep-alive would.
//
//   calls_bench [--benchmark_min_time=S]

#include "BenchCloud.h"
#include "TestCertificates.h"
#include "base/TaskWait.h"
#include "cloud/HttpConnectionPool.h"
#include "cloud/NetworkAccess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
struct Cloud {
    QString baseUrl;
    QByteArray token;
};
Cloud clouds[2]; // plain, TLS

bool login(Cloud &cloud, const QString &password) {
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(cloud.baseUrl + QStringLiteral("loginadmin"));
    request.headers = {{"content-type", "application/json"}};
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("userName"), QStringLiteral("admin")},
                                             {QStringLiteral("password"), password}})
                       .toJson(QJsonDocument::Compact);
    const HttpAnswer answer = waitForTask(NetworkAccess::send(request));
    cloud.token = answer.body;
    return answer.status == 200;
}

// One reseller by its SQL id: a page of a few hundred bytes.
void smallPage(benchmark::State &state) {
    const Cloud &cloud = clouds[state.range(0)];
    const bool keep = state.range(1) != 0;
    HttpRequest request;
    request.url = QUrl(cloud.baseUrl + QStringLiteral("adminreseller?where=%5BSQLID%5D%20%3D%201"));
    request.headers = {{"dbToken", cloud.token}};
    for (auto _ : state) {
        if (!keep)
            HttpConnectionPool::closeAll();
        const HttpAnswer answer = waitForTask(NetworkAccess::send(request));
        if (answer.status != 200) {
            state.SkipWithError("the cloud did not answer 200");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(state.range(0) ? "https" : "http") +
                   (keep ? ", kept connection" : ", new connection each"));
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const TestCertificates certificates(dir.path());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!certificates.ok() || !tls.addCaCertificates(certificates.authorityFile())) {
        std::fprintf(stderr, "could not make the test certificates\n");
        return 1;
    }
    QSslConfiguration::setDefaultConfiguration(tls);
    const TestCertificates::Files files = certificates.server(TestCertificates::Kind::good);
    BenchCloud plain, secure;
    const bool up = plain.start(10) && secure.start(10, {QStringLiteral("--tls-cert"), files.certificate,
                                                         QStringLiteral("--tls-key"), files.key});
    clouds[0].baseUrl = plain.baseUrl();
    clouds[1].baseUrl = secure.baseUrl();
    if (!up || !login(clouds[0], plain.password()) || !login(clouds[1], secure.password())) {
        std::fprintf(stderr, "orvane-cloud did not come up\n");
        return 1;
    }
    benchmark::RegisterBenchmark("small_page", smallPage)
        ->ArgsProduct({{0, 1}, {1, 0}})
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
