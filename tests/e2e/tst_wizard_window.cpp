/*
 * Checks that one form which creates a company, a user and a database behaves well when it cannot
 * finish. Both tests sign in, open the form through openWizard, type into its fields and press
 * save, then ask the cloud directly which records exist. The first expects the form to stop at a
 * bad address with no company created. The second makes the cloud refuse the database, confirms
 * that company and user are already there, and saves the same form again, counting records to show
 * that the finished steps were not repeated.
 */
#include "CloudWindowTest.h"
#include "LogCapture.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "controls/Button.h"
#include "controls/ControlView.h"
#include "form/GenListWidget.h"
#include "screens/UiGenMenu.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

// The new-customer form against the reference cloud, driven as a user: opened from the main menu,
// filled in, stopped by the cloud at its third step, and saved again to finish without duplicates.
class TestWizardEndToEnd : public CloudWindowTest {
    Q_OBJECT

public:
    TestWizardEndToEnd() : CloudWindowTest(4) {}

private:
    bool signIn() { return uitest::signInAsAdministrator(m_window, *m_server, {1280, 900}, 0); }

    // The new-customer form, opened from the main menu.
    bool openWizard() {
        // The entry is found by its title, and the iterator points into this list, so the list
        // must stay alive until the click handler has been called.
        const QList<GenMenuItem> items = waitForTask(UiGenMenu::getItems(QString(UiGenMenu::main)));
        const auto wizard = std::find_if(items.begin(), items.end(), [](const GenMenuItem &item) {
            return item.title == QLatin1String("Add company, user and database");
        });
        if (wizard == items.end())
            return false;
        // Calls the menu's click handler directly with the entry found, so no menu widget has to
        // be on the screen.
        UiGenMenu::onMenuItemClicked(*wizard);
        // The table name is compared as well, since a different form on top would otherwise pass
        // as the wizard.
        return uitest::waitForForm(*m_window) &&
               uitest::topForm(*m_window)->arguments()->tableName == QLatin1String("AddCompanyUserDatabase");
    }

private slots:
    // A malformed address stops the form before anything reaches the cloud.
    void anInvalidEmailCreatesNothing() {
        QVERIFY(signIn());
        QVERIFY(openWizard());
        GenFormPage *form = uitest::topForm(*m_window);
        // The address lacks its "@" while the other fields get ordinary values, so the error is
        // expected at the e-mail field. The field name doubles as the failure message and tells
        // which one could not be typed into.
        for (auto [field, text] : {std::pair{"code", "E2E-BAD"}, std::pair{"name", "Bad Mail Bakery"},
                                   std::pair{"email", "an.peeters.example"}, std::pair{"login", "bad.mail"},
                                   std::pair{"password", "Wq3!zT8#kLp2"}, std::pair{"db.name", "badmail"}})
            QVERIFY2(uitest::typeInto(form, QLatin1String(field), QLatin1String(text)), field);
        QVERIFY(uitest::click(form->findChild<Button *>(QStringLiteral("btnSave"))));
        auto *email = qobject_cast<ControlView *>(uitest::viewOf(form, QStringLiteral("email")));
        QVERIFY(email);
        // Waiting for the error first matters: the cloud is asked afterwards, when the form has
        // decided, and not while the save is still under way.
        QTRY_VERIFY(email->hasError());
        QCOMPARE(m_window->navigator()->top(), form);
        QVERIFY(
            m_server->records(QStringLiteral("admincompany"), QStringLiteral("code"), "E2E-BAD").isEmpty());
    }

    void stopsAtTheDatabaseAndResumesWithoutDuplicates() {
        QVERIFY(signIn());
        QVERIFY(openWizard());
        GenFormPage *form = uitest::topForm(*m_window);

        // Held in a variable because the same text is searched for in the captured log at the end.
        const QString password = QStringLiteral("Wq3!zT8#kLp2");
        for (auto [field, text] : {std::pair{"code", "E2E-01"}, std::pair{"name", "Peeters Bakery"},
                                   std::pair{"email", "an@peeters.example"}, std::pair{"login", "an.peeters"},
                                   std::pair{"firstName", "An"}, std::pair{"lastName", "Peeters"},
                                   std::pair{"db.name", "peeters"}})
            QVERIFY2(uitest::typeInto(form, QLatin1String(field), QLatin1String(text)), field);
        QVERIFY(uitest::typeInto(form, QStringLiteral("password"), password));
        // The password is hidden until the eye is pressed.
        QLineEdit *passwordEditor = uitest::lineEditor(form, QStringLiteral("password"));
        QCOMPARE(passwordEditor->echoMode(), QLineEdit::Password);
        QVERIFY(uitest::click(
            uitest::viewOf(form, QStringLiteral("password"))->findChild<QWidget *>("eyeToggle")));
        QCOMPARE(passwordEditor->echoMode(), QLineEdit::Normal);

        // Created before the first save, so the capture covers the failed attempt as well as the
        // repeated one.
        LogCapture log;
        // The cloud answers a request for admindatabase with 503. No call clears the fault before
        // the second save, which has to succeed, so the test counts on the fault being used up by
        // the first request it hits.
        QVERIFY(m_server->setFaults(
            {{QStringLiteral("fail"),
              QJsonObject{{QStringLiteral("target"), "admindatabase"}, {QStringLiteral("status"), 503}}}}));
        QVERIFY(uitest::click(form->findChild<Button *>(QStringLiteral("btnSave"))));
        MessageDialog *dialog = uitest::waitForDialog(form);
        QVERIFY(dialog);
        // The prefix names the step that failed; the rest of the message is left open.
        QVERIFY2(dialog->message().startsWith(QStringLiteral("Error when saving the database: ")),
                 qPrintable(dialog->message()));
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnOk"))));
        // The message has to be gone before save is pressed again on the form beneath it.
        QTRY_VERIFY(!form->findChild<MessageDialog *>());
        QCOMPARE(m_window->navigator()->top(), form);

        // The company and the user are in the cloud, the database is not.
        const QList<QJsonObject> companies =
            m_server->records(QStringLiteral("admincompany"), QStringLiteral("code"), "E2E-01");
        QCOMPARE(companies.size(), 1);
        // The company's id in the cloud, used below to find the users and databases that belong to
        // it.
        const QJsonValue companyId = companies.first().value(QStringLiteral("sqlId"));
        QCOMPARE(
            m_server->records(QStringLiteral("adminuser"), QStringLiteral("company_Id"), companyId).size(),
            1);
        QCOMPARE(m_server->records(QStringLiteral("admindatabase"), QStringLiteral("company_Id"), companyId)
                     .size(),
                 0);

        // Pressed on the same form with nothing retyped, so the form must remember by itself which
        // steps are done.
        QVERIFY(uitest::click(form->findChild<Button *>(QStringLiteral("btnSave"))));
        // Success shows as the form leaving the top of the navigator; staying there until the
        // limit means the save stopped again.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->navigator()->top() != form, 20000);
        // A repeat that started from the beginning would leave 2 companies with this code instead
        // of 1.
        QCOMPARE(m_server->records(QStringLiteral("admincompany"), QStringLiteral("code"), "E2E-01").size(),
                 1);
        const QList<QJsonObject> users =
            m_server->records(QStringLiteral("adminuser"), QStringLiteral("company_Id"), companyId);
        // Again exactly one, so the user saved in the first attempt was reused.
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().value(QStringLiteral("login")).toString(), QStringLiteral("an.peeters"));
        const QList<QJsonObject> databases =
            m_server->records(QStringLiteral("admindatabase"), QStringLiteral("company_Id"), companyId);
        QCOMPARE(databases.size(), 1);
        const QList<QJsonObject> links =
            m_server->records(QStringLiteral("adminuser_database"), QStringLiteral("user_Id"),
                              users.first().value(QStringLiteral("sqlId")));
        QCOMPARE(links.size(), 1);
        // The link must join this very user to this very database, which is the last piece the
        // interrupted attempt could not create.
        QCOMPARE(links.first().value(QStringLiteral("database_Id")),
                 databases.first().value(QStringLiteral("sqlId")));
        // The typed password went to the cloud, never to the log.
        QVERIFY(!log.contains(password));
    }
};

QTEST_MAIN(TestWizardEndToEnd)
#include "tst_wizard_window.moc"
