/*
 * Walks through creating a user and a database in the user interface and then checks the result in
 * three places: the list's cards, the local store and the cloud's own record. Each test signs in
 * anew through firstCompanyCard, opens a list from the company's card, presses its add button and
 * fills in the form that appears. Each form is first saved with a bad value to see it refused,
 * then corrected and saved again. Results that arrive later are polled for, and widgets are mostly
 * looked up by field name at the moment they are needed.
 */
#include "CloudWindowTest.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "controls/ItemsDropDown.h"
#include "controls/PickerCell.h"
#include "controls/TextFieldControl.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "form/PopUpFormControl.h"
#include "generator/Field.h"
#include "look/SymbolButton.h"
#include "screens/UiGenDatabase.h"
#include "screens/UiGenServer.h"
#include "screens/UiGenUser.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

// The user and database screens against the reference cloud, driven as a user does: from a
// company's card to its users and databases, a new user with modules picked in the pop-up, a
// database whose type asks for a connection.
class TestUserDatabaseEndToEnd : public CloudWindowTest {
    Q_OBJECT

public:
    TestUserDatabaseEndToEnd() : CloudWindowTest(60) {}

private:
    GenListPage *topList() { return uitest::topList(*m_window); }

    bool listShown(const QString &table) { return uitest::waitForList(*m_window, table); }

    // Signed in through the login screen, from the first reseller to the card of its first company.
    GenCardWidget *firstCompanyCard() {
        // The order matters: the companies are opened just when the sign-in succeeded. Either
        // failure gives null, which the tests check before they touch the card.
        if (!uitest::signInAsAdministrator(m_window, *m_server, {1280, 800}) ||
            !uitest::openFirstResellersCompanies(*m_window))
            return nullptr;
        return uitest::firstCard(*m_window);
    }

    bool save(GenFormPage *form) {
        return uitest::click(form->titleBar()->action(QStringLiteral("actionSave")));
    }

    // Polls the window's children named "popup" and takes a visible one, because a dialog that was
    // closed can still exist as a hidden child. If several are visible, the last one found is
    // returned; null means none showed up in time.
    QDialog *openDialog() {
        QDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            for (QDialog *candidate : m_window->findChildren<QDialog *>(QStringLiteral("popup")))
                if (candidate->isVisible())
                    dialog = candidate;
            return dialog != nullptr;
        });
        return shown ? dialog : nullptr;
    }

private slots:
    void aNewUserWithItsModules() {
        GenCardWidget *company = firstCompanyCard();
        QVERIFY(company);
        // Kept as a plain number, since the card is not touched again after the users page opens;
        // it is compared with the stored user at the end.
        const qint64 companyId = company->cardId();
        QVERIFY(uitest::click(uitest::cardButton(company, QStringLiteral("btnUser"))));
        QVERIFY(listShown(QStringLiteral("AdminUser")));
        // This pointer is also the proof of a successful save later on: the form has closed when
        // the same page is on top again.
        GenListPage *users = topList();
        QVERIFY(users->titleBar()->inputs().title.startsWith(QStringLiteral("users of ")));
        QVERIFY(uitest::click(users->list()->addButton()));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);

        // The generated password is hidden until the eye shows it.
        auto *password = qobject_cast<TextFieldControl *>(uitest::viewOf(form, QStringLiteral("password")));
        QVERIFY(password);
        QVERIFY(password->isObscured());
        // Checks the line editor itself and not just the control's own flag, so a control that
        // reports hidden while showing plain text would fail.
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("password"))->echoMode(), QLineEdit::Password);
        QVERIFY(uitest::click(password->eyeToggle()));
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("password"))->echoMode(), QLineEdit::Normal);
        const QString first = uitest::lineEditor(form, QStringLiteral("password"))->text();
        QCOMPARE(first.size(), 12);
        // The refresh icon puts a new one in its place.
        QWidget *refresh = uitest::viewOf(form, QStringLiteral("btnGeneratePassword"));
        QVERIFY(refresh);
        QVERIFY(uitest::click(refresh->findChild<SymbolButton *>(QStringLiteral("icon"))));
        // The editor is looked up in each attempt and may be null for a moment, so the test does
        // not hold on to a widget the form could replace.
        QTRY_VERIFY(uitest::lineEditor(form, QStringLiteral("password")) &&
                    uitest::lineEditor(form, QStringLiteral("password"))->text() != first);
        // The second password is the one that counts: it is compared with the cloud's record after
        // the save, which would catch a form that stored the first one.
        const QString generated = uitest::lineEditor(form, QStringLiteral("password"))->text();
        QCOMPARE(generated.size(), 12);

        // Modules: tick two boxes in the pop-up and confirm.
        auto *modules =
            qobject_cast<PopUpFormControl *>(uitest::viewOf(form, QStringLiteral("popupModules")));
        QVERIFY(modules);
        QVERIFY(uitest::click(modules->cell()));
        QDialog *dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(uitest::click(uitest::fieldEditor(dialog, QStringLiteral("module_K"))));
        QVERIFY(uitest::click(uitest::fieldEditor(dialog, QStringLiteral("module_I"))));
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnOk"))));
        // The choice has to arrive twice: in the value of the form's control, which is what gets
        // saved, and in the text of the cell, which is what the user sees.
        QTRY_COMPARE(Field::getControl(form->controls(), QStringLiteral("popupModules"))->value.toString(),
                     QStringLiteral("I,K"));
        QTRY_COMPARE(qobject_cast<PopUpFormControl *>(uitest::viewOf(form, QStringLiteral("popupModules")))
                         ->cell()
                         ->text(),
                     QStringLiteral("I,K"));

        // A mistyped e-mail address is refused by the form, and nothing is stored.
        const qint64 before = LocalStoreService::get().collection<AdminUser>().count();
        uitest::typeInto(form, QStringLiteral("email"), QStringLiteral("claire.atelier.example"));
        uitest::typeInto(form, QStringLiteral("login"), QStringLiteral("claire.e2e"));
        uitest::typeInto(form, QStringLiteral("firstName"), QStringLiteral("Claire"));
        QVERIFY(save(form));
        QTRY_COMPARE(
            qobject_cast<TextFieldControl *>(uitest::viewOf(form, QStringLiteral("email")))->errorText(),
            QStringLiteral("This field requires a valid email address."));
        // Looked at after the error is displayed, when the save attempt has been decided. The form
        // must still be on top and the count of users unchanged.
        QCOMPARE(m_window->navigator()->top(), form);
        QCOMPARE(LocalStoreService::get().collection<AdminUser>().count(), before);

        // The refused address is removed first, so the field ends up with the new one alone.
        QVERIFY(uitest::clearField(form, QStringLiteral("email")));
        QVERIFY(uitest::typeInto(form, QStringLiteral("email"), QStringLiteral("claire@atelier.example")));
        QVERIFY(save(form));
        // Leaving the form can take a while because the save involves the cloud, hence the longer
        // limit of ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->top(), users, 10000);
        QTRY_VERIFY(uitest::cardTitles(users).contains(QStringLiteral("claire.e2e")));
        // findFirst is dereferenced without a check, so this must stay behind the wait for the new
        // card, which shows that the user has reached the list.
        const AdminUser created = *LocalStoreService::get()
                                       .collection<AdminUser>()
                                       .query()
                                       .equal("login", QStringLiteral("claire.e2e"))
                                       .findFirst();
        QCOMPARE(created.companyId, companyId);
        // The cloud's record is fetched by the externalIntId kept in the local store, so a user
        // that was stored locally but not sent would fail here.
        const QJsonObject cloud = m_server->record(QStringLiteral("adminuser"), created.externalIntId);
        QCOMPARE(cloud.value(QStringLiteral("modules")).toString(), QStringLiteral("I,K"));
        QCOMPARE(cloud.value(QStringLiteral("password")).toString(), generated);
        QCOMPARE(cloud.value(QStringLiteral("email")).toString(), QStringLiteral("claire@atelier.example"));
    }

    void aDatabaseWhoseTypeAsksForAConnection() {
        GenCardWidget *company = firstCompanyCard();
        QVERIFY(company);
        QVERIFY(uitest::click(uitest::cardButton(company, QStringLiteral("btnDatabase"))));
        QVERIFY(listShown(QStringLiteral("AdminDatabase")));
        GenListPage *databases = topList();
        QVERIFY(uitest::click(databases->list()->addButton()));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        // Counts the field as shown when it exists, is visible and has a height above zero, so a
        // field that is merely collapsed to nothing is taken as hidden.
        const auto connectionShown = [&form] {
            const QWidget *view = uitest::viewOf(form, QStringLiteral("db.connectionString"));
            return view && view->isVisible() && view->height() > 0;
        };
        // Checked before a type is picked; otherwise the field's appearance below would not prove
        // that the choice caused it.
        QTRY_VERIFY(!connectionShown());
        auto *type = qobject_cast<ItemsDropDown *>(uitest::viewOf(form, QStringLiteral("db.type")));
        QVERIFY(type);
        QVERIFY(uitest::pickDropdownItem(type->box(), QStringLiteral("SQL Server DB (without Dravel)")));
        QTRY_VERIFY(connectionShown());
        auto *password =
            qobject_cast<TextFieldControl *>(uitest::viewOf(form, QStringLiteral("db.password")));
        QVERIFY(password && password->isObscured() && password->eyeToggle());

        uitest::typeInto(form, QStringLiteral("db.name"), QStringLiteral("Warehouse"));
        // Holds a literal password where the form demands the placeholder, so the first save is
        // expected to end in the message below.
        uitest::typeInto(form, QStringLiteral("db.connectionString"),
                         QStringLiteral("Server=x;Password=plain;"));
        QVERIFY(save(form));
        MessageDialog *refused = uitest::waitForDialog(form);
        QVERIFY(refused);
        QCOMPARE(refused->message(),
                 QStringLiteral("The connection string should contain \";Password={your_password};\""));
        // The message must be closed before the form can be used further.
        refused->accept();

        // Needs at least two entries, because the one at index 1 is picked by whatever text it
        // has; the test does not know the server names in advance.
        auto *server = qobject_cast<ItemsDropDown *>(uitest::viewOf(form, QStringLiteral("db.server")));
        QVERIFY(server && server->box()->count() > 1);
        QVERIFY(uitest::pickDropdownItem(server->box(), server->box()->itemText(1)));
        // The connection string is not retyped: with a server and a catalog chosen, the second
        // save is expected to go through.
        uitest::typeInto(form, QStringLiteral("db.initialCatalog"), QStringLiteral("WAREHOUSE_01"));
        QVERIFY(save(form));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->top(), databases, 10000);
        QTRY_VERIFY(uitest::cardTitles(databases).contains(QStringLiteral("Warehouse")));
        const AdminDatabase created = *LocalStoreService::get()
                                           .collection<AdminDatabase>()
                                           .query()
                                           .equal("name", QStringLiteral("Warehouse"))
                                           .findFirst();
        // The stored server id has to belong to a known server, and the cloud's record must carry
        // the same id below. This shows that the picked text was turned into the right reference.
        QVERIFY(UiGenServer::getAdminServer(created.serverId));
        const QJsonObject cloud = m_server->record(QStringLiteral("admindatabase"), created.externalIntId);
        // The label picked in the drop-down, "SQL Server DB (without Dravel)", is stored under
        // this short key.
        QCOMPARE(cloud.value(QStringLiteral("type")).toString(), QStringLiteral("sql-server"));
        QCOMPARE(cloud.value(QStringLiteral("initialCatalog")).toString(), QStringLiteral("WAREHOUSE_01"));
        QCOMPARE(cloud.value(QStringLiteral("server_Id")).toInteger(), created.serverId);
    }
};

QTEST_MAIN(TestUserDatabaseEndToEnd)
#include "tst_user_database_window.moc"
