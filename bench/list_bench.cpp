// The company list on a store of 100,000 companies (`--companies=N` for another size): the card query of the
// company screen for a frequent, a rare and an absent term, terms of one and two characters, at offsets 0,
// 1,000 and 10,000, each next to the plain LIKE scan of the same query in the same run. Then, in widgets on
// the offscreen platform: opening the company form until it is painted (warm), and the list's
// first page of 20 cards shown; the synchronization screen on a journal of 10,000 runs until its
// first 20 runs are shown. With 100,000 users added: the user list's card query (searched by
// login, names and e-mail) for the same kinds of terms, next to its plain LIKE scan. The device
// list on 100,000 devices of 2,000 companies: its card query, unfiltered and for one company, for
// the same kinds of terms. The form of a user whose reseller has 5,000 databases, until painted.
//
//   build/bench/list_bench [--companies=1000000] [--benchmark_filter=...]
#include "base/TaskWait.h"
#include "form/GenListWidget.h"
#include "local/SynchronizationLDAO.h"
#include "screens/RegisterGenListForm.h"
#include "screens/UiGenCompany.h"
#include "session/SessionService.h"
#include "shell/GenFormPage.h"
#include "shell/GenListPage.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "store/LocalStoreService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
int kCompanies = 100000;
constexpr int kJournalRuns = 10000;
constexpr int kDevices = 100000;
constexpr int kDeviceCompanies = 2000;
const char *const kFirst[] = {"Anna",   "Bram",   "Chloé", "Daan",   "Emma",  "Lucas",  "Marie", "Noah",
                              "Olivia", "Pieter", "Sofia", "Thomas", "Julie", "Arthur", "Louise"};
const char *const kLast[] = {"Peeters",  "Janssens", "Maes",   "Jacobs",  "Mertens", "Willems", "Claes",
                             "Goossens", "Wouters",  "Dubois", "Lambert", "Dupont",  "Martin",  "Leroy"};
const char *const kTrades[] = {"Bakery",    "Garage",   "Consulting",  "Pharmacy",   "Builders", "Florist",
                               "Logistics", "Printing", "Dental Care", "Architects", "Brewery",  "Optics"};

// The terms measured: (label, text).
const std::pair<const char *, const char *> kTerms[] = {
    {"frequent", "peeters"}, {"rare", "C01234"}, {"none", "zzq"},  {"one", "a"},
    {"oneNone", "q"},        {"two", "ma"},      {"twoNone", "qz"}};

Store &filledStore() {
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        LocalStoreService::setDataDirectory(dir.path());
        QList<AdminCompany> companies;
        companies.reserve(kCompanies);
        quint32 seed = 12345;
        const auto pick = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        for (int i = 0; i < kCompanies; ++i) {
            AdminCompany c;
            c.externalIntId = i + 1;
            c.code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
            c.name = QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(kLast[pick(14)]), QString::fromUtf8(kTrades[pick(12)]))
                         .arg(i);
            c.contact =
                QString::fromUtf8(kFirst[pick(15)]) + QLatin1Char(' ') + QString::fromUtf8(kLast[pick(14)]);
            c.email = QStringLiteral("office@company%1.example").arg(i);
            c.resellerId = 1 + pick(50);
            c.language = QStringLiteral("fr");
            c.created = DateTime::currentDateTime();
            c.modified = c.created;
            companies.append(c);
        }
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);
        AdminUser admin;
        admin.login = QStringLiteral("bench");
        admin.role = UiGenCompany::kProductAdministrator;
        SessionService::setCurrentUser(admin);
        RegisterGenListForm::registerAll();
        filled = true;
    }
    return LocalStoreService::get();
}

constexpr int kUsers = 100000;
const std::pair<const char *, const char *> kUserTerms[] = {{"frequent", "peeters"}, {"rare", "u012345"},
                                                            {"none", "zzq"},         {"one", "a"},
                                                            {"two", "ma"},           {"twoNone", "qz"}};

// The company store with 100,000 users of its companies added.
Store &filledUsers() {
    static bool filled = false;
    Store &store = filledStore();
    if (!filled) {
        QList<AdminUser> users;
        users.reserve(kUsers);
        quint32 seed = 54321;
        const auto pick = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        for (int i = 0; i < kUsers; ++i) {
            AdminUser u;
            u.externalIntId = i + 1;
            u.login = QStringLiteral("u%1").arg(i, 6, 10, QLatin1Char('0'));
            u.firstName = QString::fromUtf8(kFirst[pick(15)]);
            u.lastName = QString::fromUtf8(kLast[pick(14)]);
            u.email = QStringLiteral("%1@company%2.example").arg(u.login).arg(pick(kCompanies));
            u.companyId = 1 + pick(kCompanies);
            u.role = 1001;
            u.created = DateTime::currentDateTime();
            u.modified = u.created;
            users.append(u);
        }
        store.collection<AdminUser>().putMany(users);
        filled = true;
    }
    return store;
}

// The same query scanning the user table with LIKE.
void userLikeScan(benchmark::State &state, const char *text) {
    Store &store = filledUsers();
    const int offset = int(state.range(0));
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<AdminUser> page =
            store.collection<AdminUser>()
                .query()
                .equal("deleted", false)
                .notEqual("login", QString())
                .containsAny({"login", "firstName", "email", "lastName"}, QString::fromUtf8(text))
                .withoutSearchIndex()
                .orderBy("login", QueryCore::Ascending, true)
                .orderBy("id")
                .offset(offset)
                .limit(20)
                .find();
        found = page.size();
    }
    state.counters["cards"] = double(found);
}

// What a list page asks for, as cards: the 20 after the first range(0) cards (reached page by page
// before timing), after filling the store with `fill`; with a `parentTable`, below the parent
// range(1) of that table (0: the whole list).
void cardQuery(benchmark::State &state, Store &(*fill)(), const char *table, const char *parentTable,
               const char *text) {
    fill();
    auto definition = GenListForm::get(QLatin1String(table));
    const qint64 parent = *parentTable ? state.range(1) : 0;
    const auto page = [&](std::optional<GenListCursor> after) {
        return waitForTask(definition->genListGetCards({}, QString::fromUtf8(text), after, parent,
                                                       QLatin1String(parentTable)));
    };
    std::optional<GenListCursor> after;
    for (qint64 skipped = 0; skipped < state.range(0);) {
        const QList<GenCard> cards = page(after);
        if (cards.isEmpty())
            break;
        skipped += cards.size();
        after = cards.last().cursor;
    }
    qsizetype found = 0;
    for (auto _ : state)
        found = page(after).size();
    state.counters["cards"] = double(found);
}

// The page of 20 companies in name order after the first range(0), asked for by offset (as the
// list did) or after the last company of the page before (as it does).
void companyPage(benchmark::State &state, bool keyset) {
    Store &store = filledStore();
    const qint64 depth = state.range(0);
    const auto ordered = [&store] {
        Query<AdminCompany> query = store.collection<AdminCompany>().query();
        query.equal("deleted", false).notEqual("name", QString());
        return query;
    };
    std::optional<AdminCompany> last;
    if (depth > 0)
        last =
            ordered().orderBy("name", QueryCore::Ascending, true).orderBy("id").offset(depth - 1).findFirst();
    qsizetype found = 0;
    for (auto _ : state) {
        Query<AdminCompany> query = ordered();
        if (keyset && last)
            query.after("name", QueryCore::Ascending, true, last->name, last->id);
        query.orderBy("name", QueryCore::Ascending, true).orderBy("id").limit(20);
        if (!keyset)
            query.offset(depth);
        found = query.find().size();
    }
    state.counters["cards"] = double(found);
}

// The same query scanning the table with LIKE.
void likeScan(benchmark::State &state, const char *text) {
    Store &store = filledStore();
    const int offset = int(state.range(0));
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<AdminCompany> page =
            store.collection<AdminCompany>()
                .query()
                .equal("deleted", false)
                .notEqual("name", QString())
                .containsAny({"name", "code", "contact"}, QString::fromUtf8(text))
                .withoutSearchIndex()
                .orderBy("name", QueryCore::Ascending, true)
                .orderBy("id")
                .offset(offset)
                .limit(20)
                .find();
        found = page.size();
    }
    state.counters["cards"] = double(found);
}

template <class Done> void runUntil(Done done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

MainPage &window() {
    static MainPage *shown = [] {
        auto *w = new MainPage(InitAppData{QStringLiteral("/")});
        w->resize(1280, 800);
        w->show();
        return w;
    }();
    return *shown;
}

// Closes the top page as the running application would: its deferred deletion happens too, so that
// closed pages do not pile up under the window and slow every later open.
void closeTop(MainPage &w) {
    w.navigator()->pop(w.navigator()->top());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pushes a page and runs the events until it is shown as `shown` says, then paints it. The first
// open happens before the measured ones: the goals are for a warm open.
template <class Shown> void openPages(benchmark::State &state, const RouteSettings &route, Shown shown) {
    filledStore();
    MainPage &w = window();
    const auto open = [&] {
        w.navigator()->push(route);
        runUntil([&w, &shown] { return shown(w.navigator()->top()); });
        w.navigator()->top()->grab();
    };
    open();
    closeTop(w);
    for (auto _ : state) {
        open();
        state.PauseTiming();
        closeTop(w);
        state.ResumeTiming();
    }
}

// Build, layout and first paint of the company form.
void openCompanyForm(benchmark::State &state) {
    GenFormArguments arguments;
    arguments.objectId = 4242;
    arguments.title = QStringLiteral("company");
    arguments.tableName = QStringLiteral("AdminCompany");
    openPages(state, {kRouteGenForm, arguments}, [](Page *top) {
        auto *form = qobject_cast<GenFormPage *>(top);
        return form && !form->isLoading() && form->column();
    });
}

// A user of company 1 whose reseller has 5,000 databases in 1,000 other companies (and five in
// the user's own), with access to every tenth.
constexpr qint64 kUserWithDatabases = 77;
constexpr qint64 kResellerWithDatabases = 999;
Store &filledUserDatabases() {
    Store &store = filledStore();
    static const bool filled = [&store] {
        QList<AdminDatabase> databases;
        QList<AdminUserDatabase> links;
        for (int i = 0; i < 5005; ++i) {
            AdminDatabase d;
            d.externalIntId = 500000 + i;
            d.companyId = i < 5 ? 1 : 2 + i % 1000;
            d.resellerId = kResellerWithDatabases;
            d.name = QStringLiteral("%1 %2")
                         .arg(QString::fromUtf8(kTrades[i % 12]))
                         .arg(i, 5, 10, QLatin1Char('0'));
            databases.append(d);
            if (i % 10 == 0) {
                AdminUserDatabase link;
                link.externalIntId = 700000 + i;
                link.userId = kUserWithDatabases;
                link.databaseId = d.externalIntId;
                link.resellerId = kResellerWithDatabases;
                links.append(link);
            }
        }
        store.collection<AdminDatabase>().putMany(databases);
        store.collection<AdminUserDatabase>().putMany(links);
        AdminUser user;
        user.externalIntId = kUserWithDatabases;
        user.companyId = 1;
        user.resellerId = kResellerWithDatabases;
        user.login = QStringLiteral("many.databases");
        user.email = QStringLiteral("many@company1.example");
        user.role = 1001;
        QList<AdminUser> users{user};
        store.collection<AdminUser>().putMany(users);
        return true;
    }();
    Q_UNUSED(filled);
    return store;
}

// Build, layout and first paint of that user's form.
void openUserFormWithManyDatabases(benchmark::State &state) {
    filledUserDatabases();
    GenFormArguments arguments;
    arguments.objectId = kUserWithDatabases;
    arguments.parentId = 1;
    arguments.parentTableName = QStringLiteral("AdminCompany");
    arguments.title = QStringLiteral("user");
    arguments.tableName = QStringLiteral("AdminUser");
    openPages(state, {kRouteGenForm, arguments}, [](Page *top) {
        auto *form = qobject_cast<GenFormPage *>(top);
        return form && !form->isLoading() && form->column();
    });
}

// Opens the list of that definition, until its first 20 cards are painted.
void openListUntilFirstPage(benchmark::State &state, const QString &tableName) {
    GenListArguments arguments;
    arguments.tableName = tableName;
    openPages(state, {kRouteGenList, arguments}, [](Page *top) {
        auto *list = qobject_cast<GenListPage *>(top);
        return list && list->list() && list->list()->cardViews().size() == 20;
    });
}

// The company list until its first 20 cards are painted.
void firstPageOfCards(benchmark::State &state) {
    openListUntilFirstPage(state, QStringLiteral("AdminCompany"));
}

// The store with a journal of 10,000 runs besides the companies.
Store &filledJournal() {
    Store &store = filledStore();
    static const bool filled = [&store] {
        QList<Synchronization> runs;
        runs.reserve(kJournalRuns);
        const DateTime first = DateTime::currentDateTime().addSecs(-qint64(kJournalRuns) * 60);
        for (int i = 0; i < kJournalRuns; ++i) {
            Synchronization run = i % 2 ? SynchronizationLDAO::newImport() : SynchronizationLDAO::newExport();
            run.start = first.addSecs(qint64(i) * 60);
            run.lastUpdate = run.start.addSecs(3);
            run.end = run.lastUpdate;
            run.status = i % 10 == 0 ? SynchronizationStatus::failed : SynchronizationStatus::succeeded;
            if (run.status == SynchronizationStatus::failed)
                run.errorMessage = QStringLiteral("Cannot connect to server.");
            for (const char *table : {"admincompany", "adminuser", "admindatabase"}) {
                SyncTable synced;
                synced.tableName = QString::fromLatin1(table);
                synced.countToSync = 100 + i % 50;
                synced.countSynced = synced.countToSync;
                synced.done = true;
                run.tables.append(synced);
                run.countToSync += synced.countToSync;
            }
            run.countSynced = run.countToSync;
            runs.append(run);
        }
        store.collection<Synchronization>().putMany(runs);
        return true;
    }();
    Q_UNUSED(filled);
    return store;
}

// What the synchronization screen asks for, as cards: the newest 20 runs.
void synchronizationCards(benchmark::State &state) {
    filledJournal();
    auto definition = GenListForm::get(QStringLiteral("Synchronization"));
    qsizetype found = 0;
    for (auto _ : state)
        found = waitForTask(definition->genListGetCards({}, QString(), std::nullopt, 0, QString())).size();
    state.counters["cards"] = double(found);
}

// The synchronization screen on that journal, until its first 20 runs are painted.
void openSynchronizationList(benchmark::State &state) {
    filledJournal();
    openListUntilFirstPage(state, QStringLiteral("Synchronization"));
}

// The store with 100,000 devices besides the companies, spread over the first 2,000 companies.
Store &filledDevices() {
    Store &store = filledStore();
    static const bool filled = [&store] {
        const char *const kinds[] = {"Till", "Laptop", "Tablet", "Office PC", "Kiosk", "Scanner"};
        QList<AdminDevice> devices;
        devices.reserve(kDevices);
        for (int i = 0; i < kDevices; ++i) {
            AdminDevice d;
            d.externalIntId = i + 1;
            d.companyId = 1 + i % kDeviceCompanies;
            d.name = QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(kinds[i % 6]), QString::fromUtf8(kLast[(i / 6) % 14]))
                         .arg(i, 6, 10, QLatin1Char('0'));
            d.identifier = QStringLiteral("DEV-%1").arg(i, 6, 10, QLatin1Char('0'));
            d.prefixId = QString::number(i % 100);
            d.created = DateTime::currentDateTime();
            d.modified = d.created;
            devices.append(d);
        }
        store.collection<AdminDevice>().putMany(devices);
        return true;
    }();
    Q_UNUSED(filled);
    return store;
}

// The terms measured on devices: (label, text).
const std::pair<const char *, const char *> kDeviceTerms[] = {{"frequent", "till"}, {"rare", "012345"},
                                                              {"none", "zzq"},      {"one", "a"},
                                                              {"two", "ta"},        {"twoNone", "qz"}};

void registerAll() {
    for (const auto &[label, text] : kTerms) {
        benchmark::RegisterBenchmark((std::string("cardQuery/") + label).c_str(), cardQuery, &filledStore,
                                     "AdminCompany", "", text)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("likeScan/") + label).c_str(), likeScan, text)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto &[label, text] : kUserTerms) {
        benchmark::RegisterBenchmark((std::string("userCardQuery/") + label).c_str(), cardQuery, &filledUsers,
                                     "AdminUser", "", text)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("userLikeScan/") + label).c_str(), userLikeScan, text)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond);
    }
    // All devices (parent 0) or one company's.
    for (const auto &[label, text] : kDeviceTerms)
        benchmark::RegisterBenchmark((std::string("deviceCardQuery/") + label).c_str(), cardQuery,
                                     &filledDevices, "AdminDevice", "AdminCompany", text)
            ->Args({0, 0})
            ->Args({1000, 0})
            ->Args({10000, 0})
            ->Args({0, 7})
            ->Unit(benchmark::kMillisecond);
    for (const bool keyset : {false, true})
        benchmark::RegisterBenchmark(keyset ? "companyPage/keyset" : "companyPage/offset", companyPage,
                                     keyset)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(20000)
            ->Arg(kCompanies - 20)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("openCompanyForm", openCompanyForm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("openUserFormWithManyDatabases", openUserFormWithManyDatabases)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("firstPageOfCards", firstPageOfCards)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("synchronizationCards", synchronizationCards)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("openSynchronizationList", openSynchronizationList)
        ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg = argv[i]; arg.startsWith("--companies="))
            kCompanies = arg.mid(12).toInt();
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
