/*
 * Renders the application's screens to PNG files in one directory, from a window that never
 * appears on the display. Screenshots::render() walks one MainPage through the login form, two
 * sample forms and a message dialog, then hands over to shootRecordScreens(), which fills a
 * separate store and pictures the lists and record forms. Pages pile up on the window's navigator,
 * so the steps depend on their order: some waits count the pages, others the cards the sample data
 * gives. A wait that runs out or a picture that cannot be saved ends the run with false.
 */
#include "Screenshots.h"

#include "ScreenshotWaits.h"

#include "base/TS.h"
#include "base/TaskWait.h"
#include "controls/SearchInput.h"
#include "form/ControlsColumn.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "generator/GenListForm.h"
#include "screens/RegisterGenListForm.h"
#include "session/SessionService.h"
#include "shell/GenFormPage.h"
#include "shell/GenListPage.h"
#include "shell/MainPage.h"
#include "shell/MessageDialog.h"
#include "shell/Navigator.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {
// The samples' labels are the product's own, looked up as the screens do, so that the pictures in
// French and Dutch show what the window would.
QString label(const char *text, bool required = false) {
    // The star is added after the lookup, so it is not part of the text that is looked up: "Phone"
    // is the key for both the plain and the required label.
    return TS::l(QLatin1String(text)) + (required ? QStringLiteral(" *") : QString());
}

// A company-like form: a stick with a row of three fields between two single lines, and a second
// stick with a field in error.
class StickSample : public GenListForm {
public:
    StickSample() : GenListForm(QStringLiteral("StickSample")) { canDelete = true; }

    // Nothing is awaited and the arguments are ignored, so the same controls come back for
    // whatever record the page asks.
    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        GenControls c;
        Field::beginStick(c);
        c << GenControl::textField(QStringLiteral("name"), QStringLiteral("Brasserie du Parc"),
                                   label("Name", true), {.isNotEmpty = true, .maxLength = 50});
        // Begin and finish calls nest: a row is closed before the stick that holds it. "Name" and
        // "Email" stand outside the row and so stay single lines.
        Field::beginRow(c);
        c << GenControl::textField(QStringLiteral("code"), QStringLiteral("BRAS01"), label("Code"));
        c << GenControl::textField(QStringLiteral("contact"), QStringLiteral("Marie Dubois"),
                                   label("Contact person"));
        c << GenControl::textField(QStringLiteral("address"), QStringLiteral("Rue Royale 12, Brussels"),
                                   label("Address"));
        Field::finishRow(c);
        c << GenControl::textField(QStringLiteral("email"), QStringLiteral("info@brasserie.example"),
                                   label("Email"), {.isEmail = true});
        Field::finishStick(c);
        c << Field::separator(QString());
        Field::beginStick(c);
        Field::beginRow(c);
        c << GenControl::textField(QStringLiteral("vatNumber"), QStringLiteral("BE0123"),
                                   label("VAT number"));
        // Required and left empty on purpose: validate() in render() turns this into the field in
        // error.
        c << GenControl::textField(QStringLiteral("phone"), QString(), label("Phone", true),
                                   {.isNotEmpty = true});
        Field::finishRow(c);
        c << Field::booleanControl(true, QStringLiteral("isFree"), label("Free"));
        Field::finishStick(c);
        auto discount = GenControl::textField(QStringLiteral("discount"), QStringLiteral("2.0"),
                                              label("Discount %"), {.isNumeric = true});
        discount->showButtons = true;
        c << discount;
        c << GenControl::buttonSave();
        co_return c;
    }
};

// A form taller than the window: thirty fields in sticks of rows, one of them required and empty.
class LongSample : public GenListForm {
public:
    LongSample() : GenListForm(QStringLiteral("LongSample")) {}

    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        GenControls c;
        const char *groups[] = {"Company", "Billing", "Peppol", "Cloud storage and email",
                                "Access to databases"};
        const char *labels[] = {"Name", "Address", "Phone", "Email", "Code", "Comment"};
        for (int group = 0; group < 5; ++group) {
            c << Field::separator(TS::l(QLatin1String(groups[group])));
            Field::beginStick(c);
            for (int i = 0; i < 6; ++i) {
                // Numbers the fields 1 to 30 across the groups, which keeps their names unique:
                // the first field of the second group is 1 * 6 + 0 + 1 = 7, with the value 7007.
                const int n = group * 6 + i + 1;
                // Rows open at i = 1 and 4 and close at 2 and 5, so a group reads as single, pair,
                // single, pair.
                if (i % 3 == 1)
                    Field::beginRow(c);
                // Field 16 is group 2 with i = 3, the "Email" under "Peppol". It sits about
                // halfway down the form, as does the scroll position render() sets.
                const bool required = n == 16;
                c << GenControl::textField(QStringLiteral("field%1").arg(n),
                                           required ? QString() : QStringLiteral("%1").arg(n * 1001),
                                           label(labels[i], required), {.isNotEmpty = required});
                if (i % 3 == 2)
                    Field::finishRow(c);
            }
            Field::finishStick(c);
        }
        co_return c;
    }
};

// Declared ahead because shootNewCustomer() calls it before its definition.
bool shoot(MainPage &window, const QString &file);

// A few resellers and companies in a store of their own, and a product administrator signed in.
void fillSampleStore() {
    const char *resellers[][3] = {{"Brabant Software", "Anna Peeters", "anna@brabant.example"},
                                  {"Digitale Kantoren", "Bram Maes", "bram@kantoren.example"},
                                  {"Gestion Wallonie", "Chloé Dubois", "chloe@gestion.example"},
                                  {"Kust Informatica", "Daan Jacobs", "daan@kust.example"},
                                  {"Liège Compta Services", "Emma Lambert", "emma@compta.example"},
                                  {"Orvane Partner Gent", "Lucas Mertens", "lucas@gent.example"},
                                  {"Zuid Automatisering", "Marie Willems", "marie@zuid.example"}};
    QList<AdminReseller> rs;
    for (int i = 0; i < int(std::size(resellers)); ++i) {
        AdminReseller r;
        // Ids start at 1, so "Brabant Software" is reseller 1, the one whose companies
        // shootRecordScreens() opens.
        r.externalIntId = i + 1;
        r.resellerId = i + 1;
        r.name = QString::fromUtf8(resellers[i][0]);
        r.contact = QString::fromUtf8(resellers[i][1]);
        r.email = QString::fromUtf8(resellers[i][2]);
        r.language = QStringLiteral("fr");
        // Only "Kust Informatica" is marked, so the list shows one such card among ordinary ones.
        r.isToSynchronize = i == 3;
        rs << r;
    }
    // Goes to the store of the current data directory, so the caller must have switched
    // directories before.
    LocalStoreService::get().collection<AdminReseller>().putMany(rs);
    const char *trades[] = {"Bakery", "Garage", "Consulting", "Pharmacy", "Brewery", "Optics"};
    const char *names[] = {"Peeters", "Janssens", "Maes", "Jacobs", "Mertens", "Dubois", "Lambert"};
    const char *people[] = {"Noah Claes", "Olivia Wouters", "Pieter Dupont", "Sofia Martin", "Thomas Leroy"};
    QList<AdminCompany> cs;
    // 7 names and 6 trades share no factor, so 42 companies use each pairing exactly once and no
    // name repeats.
    for (int i = 0; i < 42; ++i) {
        AdminCompany c;
        c.externalIntId = 100 + i;
        // Even i belong to reseller 1 and odd i to reseller 2, 21 companies each.
        c.resellerId = 1 + i % 2;
        // Padded to six digits: the first company gets C000100.
        c.code = QStringLiteral("C%1").arg(100 + i, 6, 10, QLatin1Char('0'));
        c.name =
            QStringLiteral("%1 %2").arg(QString::fromUtf8(names[i % 7]), QString::fromUtf8(trades[i % 6]));
        c.contact = QString::fromUtf8(people[i % 5]);
        // "Peeters Bakery" becomes the domain name "peeters-bakery", without the space.
        c.email = QStringLiteral("office@%1.example")
                      .arg(c.name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
        c.language = QStringLiteral("nl");
        c.vatCountry = QStringLiteral("BE");
        // The sum stays at nine digits for all 42 companies, so with the leading 0 the number has
        // ten: 0400000000, then 0400007919.
        c.vatNumber = QStringLiteral("0%1").arg(400000000 + i * 7919);
        c.phone = QStringLiteral("+32 2 555 %1").arg(1000 + i);
        c.address = QStringLiteral("Rue Royale %1\n1000 Brussels").arg(i + 1);
        c.billItemId = QStringLiteral("OV.MULTI");
        c.billFrequency = 3;
        c.billDeviceCount = 3;
        c.billUnitPrice = 300;
        // "Maes Consulting", which belongs to reseller 1, whose list is pictured.
        c.isToSynchronize = i == 2;
        cs << c;
    }
    LocalStoreService::get().collection<AdminCompany>().putMany(cs);
    AdminUser admin;
    admin.login = QStringLiteral("admin");
    admin.role = 10314;
    // The sign-in is global to the session; shootRecordScreens() clears it again at its end.
    SessionService::setCurrentUser(admin);
}

// The list with that many cards, laid out: the sample lists are taller than the window, so their
// scroll bar has a range once the layout has caught up with the cards. A search leaves a range from
// the longer list before: the settling brings the bar to the cards shown.
bool listShown(MainPage &window, int cards) {
    const bool shown = QTest::qWaitFor([&window, cards] {
        // Looked up anew in each round, since the page that was just pushed may not be on top yet.
        // Another kind of page gives null and the wait goes on.
        auto *page = qobject_cast<GenListPage *>(window.navigator()->top());
        return page && page->list() && !page->list()->isLoading() &&
               page->list()->cardViews().size() == cards &&
               page->list()->scrollArea()->verticalScrollBar()->maximum() > 0;
    });
    // Runs after the answer is taken: it only prepares the grab and cannot turn a timeout into
    // success.
    screenshots::settle();
    return shown;
}

// The new-customer form, partly filled in, tall enough to show all of it.
bool shootNewCustomer(MainPage &window, const QString &file) {
    // Kept so that the tall size lasts for this one picture only.
    const QSize size = window.size();
    window.resize(1000, 1560);
    GenFormArguments form;
    form.title = TS::l(QStringLiteral("Add Company, User and Database"));
    form.tableName = QStringLiteral("AddCompanyUserDatabase");
    form.showTitleBar = true;
    window.navigator()->push({kRouteGenForm, form});
    GenFormPage *page = screenshots::builtForm(window);
    if (page) {
        // Pairs of a field name and its text. A name without a view, or whose view holds no
        // QLineEdit, is passed over and does not fail the picture.
        for (auto [field, text] : {std::pair{"code", "PEETERS-01"}, std::pair{"name", "Peeters Bakery"},
                                   std::pair{"vatNumber", "0401234567"},
                                   std::pair{"email", "an@peeters.example"}, std::pair{"login", "an.peeters"},
                                   std::pair{"password", "Kq7#pLm2!xVa"}, std::pair{"firstName", "An"},
                                   std::pair{"lastName", "Peeters"}, std::pair{"db.name", "peeters"}})
            if (QWidget *view = page->column()->viewFor(QLatin1String(field)))
                if (auto *editor = view->findChild<QLineEdit *>())
                    editor->setText(QLatin1String(text));
    }
    // shoot() settles the window before it grabs, so the texts set above are laid out and painted.
    const bool ok = page && shoot(window, file);
    // The page is popped and the size restored when the picture failed too, so the caller gets its
    // window back as it was.
    window.navigator()->pop(window.navigator()->top());
    window.resize(size);
    return ok;
}

// The reseller list, a reseller's companies searched, and a company's form.
bool shootRecordScreens(MainPage &window, const QString &directory) {
    // Deletes the directory and the sample store in it when the function returns.
    QTemporaryDir data;
    // The login screen has opened the data directory's store by now: the samples go into a store of their
    // own.
    const QString previousDirectory = LocalStoreService::dataDirectory();
    // Closing is a task: it is waited for, so that the old store is finished with before the
    // directory changes and fillSampleStore() writes.
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory(data.path());
    fillSampleStore();
    // Comes before the pages and the GenListForm::get() below, which refer to forms by table name.
    RegisterGenListForm::registerAll();
    window.resize(1000, 720);

    GenListArguments resellers;
    resellers.tableName = QStringLiteral("AdminReseller");
    window.navigator()->pushAndRemoveAll({kRouteGenList, resellers});
    // The card counts in these waits are exact, seven being the number of sample resellers. A
    // change to fillSampleStore() has to be carried over here, or the wait runs out.
    if (!listShown(window, 7))
        return false;
    QCoreApplication::processEvents();
    if (!screenshots::save(window, QDir(directory).filePath(QStringLiteral("reseller-list.png"))))
        return false;

    GenListArguments companies;
    companies.tableName = QStringLiteral("AdminCompany");
    companies.parentId = 1;
    window.navigator()->push({kRouteGenList, companies});
    if (!listShown(window, 20))
        return false;
    auto *list = qobject_cast<GenListPage *>(window.navigator()->top())->list();
    // The first reseller has every second company, seven of them bakeries.
    list->searchInput()->editor()->setText(QStringLiteral("bak"));
    // QLineEdit::setText() does not emit textEdited, which stands for typing by a user, so the
    // signal is emitted by hand.
    emit list->searchInput()->editor()->textEdited(QStringLiteral("bak"));
    // The delayed search has to start and finish first. Then seven cards are due: the bakeries are
    // i = 0, 6, 12 and so on to 36, all even, so all of them belong to reseller 1.
    if (!QTest::qWaitFor([list] { return !list->searchInput()->isDebouncing() && !list->isLoading(); }) ||
        !listShown(window, 7))
        return false;
    QCoreApplication::processEvents();
    if (!screenshots::save(window, QDir(directory).filePath(QStringLiteral("company-list-searched.png"))))
        return false;

    GenFormArguments form;
    // Id 106 is i = 6 in fillSampleStore(): "Lambert Bakery", of reseller 1 + 6 % 2 = 1, so it
    // matches the parentId below and is among the cards just found.
    form.objectId = 106;
    // The title the list gives a card it opens, in the window's language.
    auto titling = GenListForm::get(QStringLiteral("AdminCompany"))->genFormGetTitle(106, 1, QString());
    form.title = waitForTask(std::move(titling));
    form.tableName = QStringLiteral("AdminCompany");
    form.parentId = 1;
    window.navigator()->push({kRouteGenForm, form});
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("company-form.png"))))
        return false;
    if (!shootNewCustomer(window, QDir(directory).filePath(QStringLiteral("new-customer-form.png"))))
        return false;
    // The list and form pages go first, while the user and the store they were built on are still
    // there.
    window.navigator()->pushAndRemoveAll({QStringLiteral("/"), {}});
    QCoreApplication::processEvents();
    SessionService::setCurrentUser(std::nullopt);
    // Closed while its directory still exists, since `data` deletes it on return. The previous
    // directory is set only after that, for whoever opens the store next.
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory(previousDirectory);
    return true;
}

// Serves form pages only: without a built GenFormPage on top it gives up after the wait and writes
// no file. The lists go through listShown() instead.
bool shoot(MainPage &window, const QString &file) {
    if (!screenshots::builtForm(window))
        return false;
    screenshots::settle();
    return screenshots::save(window, file);
}
} // namespace

bool Screenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    // Registered before the push below names "StickSample" as its table.
    GenListForm::registerForm(std::make_shared<StickSample>());

    MainPage window(InitAppData{QStringLiteral("/login")});
    // Set before show(): the window then counts as visible, is laid out and can be grabbed, but
    // does not appear on the display.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(900, 640);
    window.show();
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("login.png"))))
        return false;

    GenFormArguments arguments;
    arguments.objectId = 7;
    arguments.title = TS::l(QStringLiteral("Company"));
    arguments.tableName = QStringLiteral("StickSample");
    window.navigator()->push({kRouteGenForm, arguments});
    // The login form and the new page make two. Without this wait the login form, already built,
    // could pass for the new one in shoot().
    if (!QTest::qWaitFor([&window] { return window.navigator()->pages().size() == 2; }))
        return false;
    // Taken only for the waiting and settling that shoot() does. The file is removed below, once
    // the picture with the error is due.
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("ignored.png"))))
        return false;
    // Leave the phone field empty to show a field in error.
    auto *page = qobject_cast<GenFormPage *>(window.navigator()->top());
    // `page` cannot be null here: shoot() has just succeeded, which takes a GenFormPage on top.
    // The result of validate() is dropped, since a failing field is what the picture needs.
    page->formKey()->validate();
    QCoreApplication::processEvents();
    QFile::remove(QDir(directory).filePath(QStringLiteral("ignored.png")));
    if (!screenshots::save(window, QDir(directory).filePath(QStringLiteral("stick-form.png"))))
        return false;

    // The pop-up of a failed action, at its natural size.
    MessageDialog *dialog = MessageDialog::showMessage(
        page,
        TS::l(QStringLiteral("There is already a company with the code '%1'")).arg(QStringLiteral("BRAS01")));
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->adjustSize();
    QCoreApplication::processEvents();
    if (!screenshots::save(*dialog, QDir(directory).filePath(QStringLiteral("popup-ok.png"))))
        return false;
    // Closes the dialog, so that it does not stay open over the pages that follow.
    dialog->accept();

    // A long form in a short window, scrolled halfway, with a field in error.
    GenListForm::registerForm(std::make_shared<LongSample>());
    // Low enough that the thirty fields do not fit, which gives the scroll bar a range.
    window.resize(900, 500);
    // The arguments of the first sample are used again: objectId stays 7, which LongSample
    // ignores.
    arguments.tableName = QStringLiteral("LongSample");
    arguments.title = TS::l(QStringLiteral("Company"));
    window.navigator()->push({kRouteGenForm, arguments});
    // Login, StickSample and LongSample make three pages. This picture already has its final name
    // and is overwritten below, so there is no file to remove.
    if (!QTest::qWaitFor([&window] { return window.navigator()->pages().size() == 3; }) ||
        !shoot(window, QDir(directory).filePath(QStringLiteral("long-form-scrolled.png"))))
        return false;
    auto *longPage = qobject_cast<GenFormPage *>(window.navigator()->top());
    longPage->formKey()->validate();
    auto *scroll = longPage->findChild<QScrollArea *>(QStringLiteral("formScroll"));
    // Half of the range whatever the height of the form: a maximum of 900 would put the bar at
    // 450.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    if (!screenshots::save(window, QDir(directory).filePath(QStringLiteral("long-form-scrolled.png"))))
        return false;
    // Comes last because it removes the pages pushed so far and switches to another store. Its
    // result decides the whole run.
    return shootRecordScreens(window, directory);
}
