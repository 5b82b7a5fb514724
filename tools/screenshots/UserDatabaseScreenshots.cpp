/*
 * Fills a temporary store with sample records and takes three pictures from it: a user form with
 * its modules pop-up, the same form scrolled further down, and a database form. The steps build on
 * each other: the second picture uses the form page the first one left on top of the navigator,
 * and the third opens its form above that page. A failed step skips the remaining pictures, while
 * the cleanup still runs. As the forms read the store and the session user, both are set before
 * the window is created and released after it is gone.
 */
#include "UserDatabaseScreenshots.h"

#include "ScreenshotWaits.h"

#include "base/TaskWait.h"
#include "form/PopUpFormControl.h"
#include "generator/GenListForm.h"
#include "session/SessionService.h"
#include "shell/GenFormPage.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {
// First ids of each kind; the sample records count up from them, so the companies are 40 and 41,
// the users 70 and 71. The forms are opened by these ids.
constexpr qint64 kCompany = 40;
constexpr qint64 kUser = 70;
constexpr qint64 kDatabase = 90;

// One reseller with a server, a company with its databases and users, and a neighbour company.
void fillSampleStore() {
    Store &store = LocalStoreService::get();
    AdminReseller reseller;
    // The reseller carries 1 both as its own id and as resellerId, the value the other sample
    // records refer to.
    reseller.externalIntId = reseller.resellerId = 1;
    reseller.name = QStringLiteral("Brabant Software");
    store.collection<AdminReseller>().put(reseller);
    QList<AdminServer> servers;
    for (const auto &[id, name] : {std::pair{5, "sql01 (Brussels)"}, std::pair{6, "sql02 (Ghent)"}}) {
        AdminServer server;
        server.externalIntId = id;
        server.resellerId = 1;
        server.name = QString::fromUtf8(name);
        server.connectionString =
            QStringLiteral("Server=sql.cloud.example;User Id=orvane;Password={your_password};Initial "
                           "Catalog={initial_catalog};");
        server.password = QStringLiteral("not-a-real-password");
        servers << server;
    }
    store.collection<AdminServer>().putMany(servers);
    QList<AdminCompany> companies;
    for (const auto &[id, name] :
         {std::pair{kCompany, "Peeters Bakery"}, std::pair{kCompany + 1, "Maes Garage"}}) {
        AdminCompany company;
        company.externalIntId = id;
        company.resellerId = 1;
        company.code = QStringLiteral("C%1").arg(id);
        company.name = QString::fromUtf8(name);
        company.vatCountry = QStringLiteral("BE");
        company.vatNumber = QStringLiteral("0412345678");
        companies << company;
    }
    store.collection<AdminCompany>().putMany(companies);
    QList<AdminDatabase> databases;
    // Id, company, name and type of each database. The first three belong to company 40 and the
    // last to its neighbour 41.
    const std::tuple<qint64, qint64, const char *, const char *> rows[] = {
        {kDatabase, kCompany, "Peeters shop", "sql-server"},
        {kDatabase + 1, kCompany, "Peeters bakery 2025", "local-only"},
        {kDatabase + 2, kCompany, "Peeters facturen", "peppol"},
        {kDatabase + 3, kCompany + 1, "Maes workshop", "dravel"}};
    for (const auto &[id, company, name, type] : rows) {
        AdminDatabase database;
        database.externalIntId = id;
        database.companyId = company;
        database.resellerId = 1;
        database.name = QString::fromUtf8(name);
        database.type = QString::fromUtf8(type);
        // Database 90, the one whose form is pictured, points at server 5, sql01, stored above.
        database.serverId = id == kDatabase ? 5 : 1;
        database.initialCatalog = QStringLiteral("PEETERS_SHOP");
        database.modules = QStringLiteral("I,K,Z");
        database.vatCountry = QStringLiteral("BE");
        database.vatNumber = QStringLiteral("0412345678");
        databases << database;
    }
    // A reseller with more databases than one page of the user form's access list.
    for (int i = 1; i <= 30; ++i) {
        AdminDatabase database;
        // Ids 191 to 220, clear of the four databases above, which end at 93. They belong to
        // company 41, so for the pictured user of company 40 they are databases of another
        // company.
        database.externalIntId = kDatabase + 100 + i;
        database.companyId = kCompany + 1;
        database.resellerId = 1;
        // Padded to two digits, from 01 to 30, so that sorting by name follows the number.
        database.name = QStringLiteral("Maes branch %1").arg(i, 2, 10, QLatin1Char('0'));
        database.type = QStringLiteral("sql-server");
        databases << database;
    }
    store.collection<AdminDatabase>().putMany(databases);
    QList<AdminUser> users;
    for (const auto &[id, login, first, last] : {std::tuple{kUser, "anne.peeters", "Anne", "Peeters"},
                                                 std::tuple{kUser + 1, "tom.peeters", "Tom", "Peeters"}}) {
        AdminUser user;
        user.externalIntId = id;
        user.companyId = kCompany;
        user.resellerId = 1;
        user.login = QString::fromUtf8(login);
        user.firstName = QString::fromUtf8(first);
        user.lastName = QString::fromUtf8(last);
        user.email = user.login + QStringLiteral("@peeters.example");
        user.password = QStringLiteral("Xk7#pQ2m@Lr9");
        user.role = 1002;
        user.language = QStringLiteral("nl");
        user.modules = QStringLiteral("L,I,K");
        user.start = DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        users << user;
    }
    store.collection<AdminUser>().putMany(users);
    // Gives user 70 access to database 90, so both the user form and the database form have a link
    // to show.
    AdminUserDatabase link;
    link.userId = kUser;
    link.databaseId = kDatabase;
    link.resellerId = 1;
    link.externalIntId = 300;
    store.collection<AdminUserDatabase>().put(link);

    // The signed-in administrator exists only in the session and is not put into the store.
    AdminUser admin;
    admin.login = QStringLiteral("admin");
    admin.role = 10314;
    admin.resellerId = 1;
    SessionService::setCurrentUser(admin);
}

// The form titled as the list titles a card it opens, in the window's language.
GenFormPage *openForm(MainPage &window, const QString &table, qint64 objectId) {
    // Opens the form as a child of company 40 and waits until it is built. The page stays on the
    // navigator, which owns the top position the next steps look at; a timeout gives null.
    GenFormArguments form;
    form.objectId = objectId;
    auto titling =
        GenListForm::get(table)->genFormGetTitle(objectId, kCompany, QStringLiteral("AdminCompany"));
    form.title = waitForTask(std::move(titling));
    form.tableName = table;
    form.parentId = kCompany;
    form.parentTableName = QStringLiteral("AdminCompany");
    window.navigator()->push({kRouteGenForm, form});
    GenFormPage *page = nullptr;
    // The table name is compared because the top page can be a form of another table, as when the
    // database form is opened above the user form. Loading must be over and the column present
    // before anything is pictured.
    const bool built = QTest::qWaitFor([&] {
        page = qobject_cast<GenFormPage *>(window.navigator()->top());
        return page && page->arguments()->tableName == table && !page->isLoading() && page->column();
    });
    screenshots::settle();
    return built ? page : nullptr;
}

// The window with the pop-up drawn where it stands over it.
bool shootUserWithModules(MainPage &window, const QString &file) {
    // The form stays open after this function, since the next picture scrolls it.
    GenFormPage *page = openForm(window, QStringLiteral("AdminUser"), kUser);
    auto *modules = page ? page->findChild<PopUpFormControl *>() : nullptr;
    if (!modules)
        return false;
    modules->showPop();
    if (!QTest::qWaitFor([modules] { return modules->dialog() && modules->dialog()->isVisible(); }))
        return false;
    QDialog *dialog = modules->dialog();
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    screenshots::settle();
    // The picture is put together from two grabs and does not go through save(), so the texts of
    // both parts are recorded by hand under the same file name. A text found in both counts once.
    screenshots::recordShown(window, file);
    screenshots::recordShown(*dialog, file);
    QPixmap picture = window.grab();
    {
        // The painter lives in its own block because it has to finish with the pixmap before the
        // pixmap is saved.
        QPainter painter(&picture);
        // The offset of the pop-up inside the window: with the window at (100, 50) and the pop-up
        // at (300, 250) on the desktop, it is drawn at (200, 200).
        const QPoint at = dialog->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
        // Darkens the window with a black of about 31 percent (80 of 255). Done before the pop-up
        // is drawn, so that the pop-up keeps its full brightness.
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 80));
        painter.drawPixmap(at, dialog->grab());
    }
    // The pixmap already holds the pop-up, so it can be closed here; left open, it would still be
    // there for the next pictures.
    dialog->reject();
    screenshots::settle();
    return picture.save(file);
}
} // namespace

bool UserDatabaseScreenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    QTemporaryDir data;
    if (!data.isValid())
        return false;
    const QString previousDirectory = LocalStoreService::dataDirectory();
    // A store that is already open is closed before the directory changes, so the sample records
    // go into the temporary one.
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory(data.path());
    LocalStoreService::openSync();
    fillSampleStore();
    bool ok = false;
    {
        MainPage window(InitAppData{QStringLiteral("/")});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1000, 820);
        window.show();
        ok = shootUserWithModules(window, QDir(directory).filePath(QStringLiteral("user-form-modules.png")));
        if (ok) {
            // The access to databases at the form's end: the other companies' list has a search.
            GenFormPage *page = qobject_cast<GenFormPage *>(window.navigator()->top());
            // Finds the scroll area by its object name, on the user form that the first picture
            // left on top.
            auto *scroll = page ? page->findChild<QScrollArea *>(QStringLiteral("formScroll")) : nullptr;
            ok = scroll != nullptr;
            if (ok) {
                // Just past the middle: a maximum of 1000 gives 700. On a short form the sum can
                // pass the end, as 300 gives 350, and the scroll bar then stops at its maximum.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2 + 200);
                screenshots::settle();
                ok = screenshots::save(window,
                                       QDir(directory).filePath(QStringLiteral("user-form-databases.png")));
            }
        }
        if (ok) {
            // Tall enough for the users allowed on it below the connection.
            window.resize(1000, 1240);
            ok = openForm(window, QStringLiteral("AdminDatabase"), kDatabase) &&
                 screenshots::save(window, QDir(directory).filePath(QStringLiteral("database-form.png")));
        }
        // Takes the form pages off while the window, the session user and the store still exist,
        // then lets pending events run before the window goes.
        window.navigator()->pushAndRemoveAll({QStringLiteral("/"), {}});
        QCoreApplication::processEvents();
    }
    SessionService::setCurrentUser(std::nullopt);
    // Closed before the directory is switched back and before the temporary directory is deleted
    // at the end of the function.
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory(previousDirectory);
    return ok;
}
