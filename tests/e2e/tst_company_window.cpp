/*
 * Works the real window by clicks and typed keys and then compares what is shown, the local row
 * (UiGenCompany::findRecord) and the cloud's record (m_server). An edit is stored locally first,
 * flagged isToSynchronize, and sent in the background, so checks on the cloud are repeated until a
 * time limit. A new company takes the other way: it is created in the cloud before the form
 * closes. Each test signs in and opens the first reseller's companies before it touches a card.
 * The cloud is disturbed in three ways: by faults, by a restart and by a full stop.
 */
#include "CloudWindowTest.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "controls/ItemsDropDown.h"
#include "controls/TextFieldControl.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "local/SettingsService.h"
#include "screens/UiGenCompany.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/SignInAgainDialog.h"
#include "shell/SynchronizationStatusWidget.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"
#include "sync/ExportRetry.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The reseller and company screens against the reference cloud: signed in through the login screen,
// from the reseller list to a reseller's companies, edited, created, and with the cloud away.
class TestCompanyEndToEnd : public CloudWindowTest {
    Q_OBJECT

public:
    TestCompanyEndToEnd() : CloudWindowTest(60) {}

private:
    // Null while a form is on top, which is how the tests wait for a save or the back arrow to
    // close one.
    GenListPage *topList() { return uitest::topList(*m_window); }

    // Takes the window pointer itself, while the other helpers get the window it points to, so it
    // comes first in each test.
    bool signIn() { return uitest::signInAsAdministrator(m_window, *m_server, {1280, 800}); }
    bool openFirstResellersCompanies() { return uitest::openFirstResellersCompanies(*m_window); }

    // A hidden dropdown keeps a view of no height in its place.
    static bool cloudSectionShown(GenFormPage *form) {
        // The storage provider stands for the whole section. A missing view counts as not shown,
        // and so does one without height.
        const QWidget *view = uitest::viewOf(form, QStringLiteral("cloudStorageProvider"));
        return view && view->isVisible() && view->height() > 0;
    }

    // True tells that the click was made, not that the form was saved: it is also true when the
    // form then refuses a value.
    bool save(GenFormPage *form) {
        return uitest::click(form->titleBar()->action(QStringLiteral("actionSave")));
    }

    // Signed in, the first company's phone edited and saved while the cloud refuses every call,
    // with that retry delay: the company's SQL id, 0 when a step failed.
    qint64 editPhoneWithTheCloudStopped(const QString &phone, int retrySeconds) {
        if (!signIn())
            return 0;
        // Set before the edit is made, so that its first failed export already uses it. One second
        // lets a test watch the retries; 600 keeps them out of the way while a conflict is
        // prepared.
        SettingsService::saveSettingSync(QStringLiteral("export_retry_seconds"), retrySeconds);
        if (!openFirstResellersCompanies())
            return 0;
        const qint64 sqlId = uitest::firstCard(*m_window)->cardId();
        // Switched on before the form is saved, so the edit cannot slip through. The server
        // process keeps running with its records, which can be read again after a reset.
        if (!m_server->setFaults({{QStringLiteral("stopped"), true}}))
            return 0;
        GenFormPage *form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        // The chain stops at the first step that fails. Its last part waits for the form to close,
        // since the row is read right after it.
        if (!form || !uitest::clearField(form, QStringLiteral("phone")) ||
            !uitest::typeInto(form, QStringLiteral("phone"), phone) || !save(form) ||
            !QTest::qWaitFor([this] { return topList() != nullptr; }))
            return 0;
        // The flag still being set shows that the edit is stored and has not been sent; without it
        // the callers would test nothing.
        return UiGenCompany::findRecord(sqlId)->isToSynchronize ? sqlId : 0;
    }

private slots:
    void anEditedCompanyReachesTheCloud() {
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        GenListPage *companies = topList();
        // The list knows which reseller it was opened for, and each of its cards is checked
        // against that id.
        const qint64 resellerId = companies->arguments().parentId;
        QVERIFY(resellerId > 0);
        QVERIFY(companies->titleBar()->inputs().title.startsWith(QStringLiteral("companies of ")));
        // Every card is one of this reseller's companies.
        for (GenCardWidget *card : companies->list()->cardViews())
            QCOMPARE(UiGenCompany::findRecord(card->cardId())->resellerId, resellerId);

        GenCardWidget *card = uitest::firstCard(*m_window);
        const qint64 sqlId = card->cardId();
        GenFormPage *form = uitest::openCard(*m_window, card);
        QVERIFY(form);
        QCOMPARE(form->arguments()->objectId, sqlId);
        // The product administrator chooses the reseller.
        QVERIFY(uitest::viewOf(form, QStringLiteral("resellerId")));
        // Typing adds to the text already in the field, so the field is emptied first.
        const auto retype = [&form](const QString &field, const QString &text) {
            return uitest::clearField(form, field) && uitest::typeInto(form, field, text);
        };
        // A letter beyond ASCII goes to the cloud and back unchanged.
        QVERIFY(retype(QStringLiteral("contact"), QStringLiteral("Zoë Tester")));
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("contact"))->text(), QStringLiteral("Zoë Tester"));
        // Ten digits fit the field but not the record's 32 bits: refused under the field, nothing stored.
        const AdminCompany before = *UiGenCompany::findRecord(sqlId);
        // Guarded: a save that goes through closes the form and its views.
        const QPointer<ControlView> devicesView =
            qobject_cast<ControlView *>(uitest::viewOf(form, QStringLiteral("billDeviceCount")));
        QVERIFY(devicesView);
        QVERIFY(retype(QStringLiteral("billDeviceCount"), QStringLiteral("9999999999")));
        QVERIFY(save(form));
        // If the value were accepted, the form would close and take the view with it. The guarded
        // pointer is then null, and the comparison fails with a readable text instead of reading a
        // destroyed view.
        const auto devicesError = [&] {
            return devicesView ? devicesView->errorText() : QStringLiteral("(form closed)");
        };
        // 2147483647 is the largest signed 32-bit number, and 9999999999 lies above it.
        QTRY_COMPARE(devicesError(), QStringLiteral("Value must be at most 2147483647."));
        // The form stays on top. The contact typed earlier was valid, yet it is not stored either:
        // one refused field holds back the whole form.
        QCOMPARE(m_window->navigator()->top(), form);
        QCOMPARE(UiGenCompany::findRecord(sqlId)->billDeviceCount, before.billDeviceCount);
        QCOMPARE(UiGenCompany::findRecord(sqlId)->contact, before.contact);
        QVERIFY(retype(QStringLiteral("billDeviceCount"), QStringLiteral("12")));
        // A decimal comma is a decimal separator, not a keystroke to drop (7,5 is not 75).
        QVERIFY(retype(QStringLiteral("billDiscount"), QStringLiteral("7,5")));
        // The editor keeps the comma as typed, while the cloud's record must hold the number 7.5,
        // which is checked after the save.
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("billDiscount"))->text(), QStringLiteral("7,5"));
        QVERIFY(save(form));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->top(), companies, 10000);
        // Only the contact is waited for. The device count and the discount belong to the same
        // record and are expected to have come with it.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->record(QStringLiteral("admincompany"), sqlId)
                                      .value(QStringLiteral("contact"))
                                      .toString(),
                                  QStringLiteral("Zoë Tester"), 20000);
        QCOMPARE(m_server->record(QStringLiteral("admincompany"), sqlId)
                     .value(QStringLiteral("billDeviceCount"))
                     .toInt(),
                 12);
        QCOMPARE(m_server->record(QStringLiteral("admincompany"), sqlId)
                     .value(QStringLiteral("billDiscount"))
                     .toDouble(),
                 7.5);
        // The flag goes once the export is finished on this side, which can be a moment after the
        // cloud shows the new values, so it has a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!UiGenCompany::findRecord(sqlId)->isToSynchronize, 20000);
    }

    void aNewCompanyIsCreatedInTheCloudAtOnce() {
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        GenListPage *companies = topList();
        const qint64 resellerId = companies->arguments().parentId;
        // Gives null when no form opens, and otherwise the form whether or not the save went
        // through; the second call needs it to find the refusal's dialog. After a save that
        // succeeds the form closes, so the first call only tests the pointer for null. The cast
        // gives both returns the same type, which a lambda without a declared return type needs.
        const auto create = [this](const QString &code) {
            uitest::click(topList()->list()->addButton());
            if (!uitest::waitForForm(*m_window))
                return static_cast<GenFormPage *>(nullptr);
            GenFormPage *form = uitest::topForm(*m_window);
            uitest::typeInto(form, QStringLiteral("code"), code);
            uitest::typeInto(form, QStringLiteral("name"), QStringLiteral("Atelier ") + code);
            uitest::typeInto(form, QStringLiteral("email"), QStringLiteral("office@atelier.example"));
            save(form);
            return form;
        };
        QVERIFY(create(QStringLiteral("NEW-1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->top(), companies, 10000);
        const std::optional<AdminCompany> created = LocalStoreService::get()
                                                        .collection<AdminCompany>()
                                                        .query()
                                                        .equal("code", QStringLiteral("NEW-1"))
                                                        .findFirst();
        QVERIFY(created);
        // Checked without waiting: as soon as the form has closed, the row already has its cloud
        // id and nothing is left to send.
        QVERIFY(created->externalIntId > 0);
        QVERIFY(!created->isToSynchronize);
        // The reseller was not typed; it comes from the list the form was opened from.
        QCOMPARE(created->resellerId, resellerId);
        QCOMPARE(m_server->record(QStringLiteral("admincompany"), created->externalIntId)
                     .value(QStringLiteral("name"))
                     .toString(),
                 QStringLiteral("Atelier NEW-1"));
        // The list shows it after the save.
        QTRY_VERIFY(uitest::cardTitles(companies).contains(QStringLiteral("Atelier NEW-1")));

        // A second new company with the same code is refused.
        GenFormPage *again = create(QStringLiteral("NEW-1"));
        QVERIFY(again);
        // The dialog is looked for on the form, which a refused save leaves open.
        MessageDialog *dialog = uitest::waitForDialog(again);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QStringLiteral("There is already a company with the code 'NEW-1'"));
    }

    // A record's text is never read as commands: a name holding one is shown, stored and sent as it
    // stands, and the list does not reload on its account.
    void aNameHoldingACommandStaysAName() {
        const QString name = QStringLiteral("Acme {CMD:REFRESH}");
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        GenListPage *companies = topList();
        const qint64 sqlId = uitest::firstCard(*m_window)->cardId();
        GenFormPage *form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        QVERIFY(form);
        QVERIFY(uitest::clearField(form, QStringLiteral("name")));
        QVERIFY(uitest::typeInto(form, QStringLiteral("name"), name));
        // The braces and the colon must survive the typing, otherwise the later comparisons would
        // test a different name.
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("name"))->text(), name);
        QVERIFY(save(form));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->top(), companies, 10000);
        QTRY_VERIFY(uitest::cardTitles(companies).contains(name));
        QCOMPARE(UiGenCompany::findRecord(sqlId)->name, name);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("name")).toString(),
            name, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!UiGenCompany::findRecord(sqlId)->isToSynchronize, 20000);

        // The list may have been rebuilt or sorted anew under the changed name, so the card is
        // found by its id and not taken as the first one.
        GenCardWidget *card = nullptr;
        for (GenCardWidget *view : companies->list()->cardViews())
            if (view->cardId() == sqlId)
                card = view;
        QVERIFY(card);
        form = uitest::openCard(*m_window, card);
        QVERIFY(form);
        // The form opened anew must show the name as it was typed, after it has been stored and
        // sent.
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("name"))->text(), name);
    }

    // The item relabels price and frequency and hides the cloud section unless it is for several devices.
    void theItemSetsPriceFrequencyAndTheCloudSection() {
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        QVERIFY(uitest::click(topList()->list()->addButton()));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        // A new company starts with the section shown, so its disappearance below is the work of
        // the chosen item.
        QTRY_VERIFY(cloudSectionShown(form));
        auto *item = qobject_cast<ItemsDropDown *>(uitest::viewOf(form, QStringLiteral("billItemId")));
        QVERIFY(item);
        QVERIFY(uitest::pickDropdownItem(item->box(), QStringLiteral("Mono Device")));
        // The check first looks at the control behind the form, then at the view on the screen: a
        // changed label could stop at the control without being drawn.
        QTRY_COMPARE(Field::getControl(form->controls(), QStringLiteral("billUnitPrice"))->label,
                     QStringLiteral("Unit price ($240.00)"));
        QCOMPARE(Field::getControl(form->controls(), QStringLiteral("billFrequency"))->label,
                 QStringLiteral("Frequency (every year)"));
        // Choosing the single-device item also fills in the device count, which nobody typed here.
        QCOMPARE(Field::getControl(form->controls(), QStringLiteral("billDeviceCount"))->value.toString(),
                 QStringLiteral("1"));
        QTRY_VERIFY(!cloudSectionShown(form));
        auto *label = qobject_cast<TextFieldControl *>(uitest::viewOf(form, QStringLiteral("billUnitPrice")));
        QVERIFY(label);
        QCOMPARE(label->getLabel(), QStringLiteral("Unit price ($240.00)"));
        // Fetched again instead of reusing the pointer, in case the update of the controls
        // replaced the view.
        item = qobject_cast<ItemsDropDown *>(uitest::viewOf(form, QStringLiteral("billItemId")));
        QVERIFY(uitest::pickDropdownItem(item->box(), QStringLiteral("Multi Devices")));
        QTRY_VERIFY(cloudSectionShown(form));
    }

    // An edit saved while the cloud is away waits, shown by the title bar's indicator, and leaves
    // by itself once the cloud answers again: no click, no new sign-in.
    void anEditMadeWhileTheCloudIsAwayLeavesByItself() {
        // With a delay of one second the retries come quickly enough to be seen within the time
        // limits below.
        const qint64 sqlId = editPhoneWithTheCloudStopped(QStringLiteral("+32 2 555 02 02"), 1);
        QVERIFY(sqlId > 0);
        auto *indicator = topList()->titleBar()->findChild<SynchronizationStatusWidget *>();
        QVERIFY(indicator);
        QTRY_COMPARE(indicator->waitingEdits(), qint64(1));
        QTRY_COMPARE(indicator->toolTip(), QStringLiteral("Edits waiting for export: 1"));
        // The delay starts at one second, so a wait of two or more shows that it has grown after a
        // further failed try.
        QTRY_VERIFY_WITH_TIMEOUT(ExportRetry::instance().pendingSeconds() >= 2, 10000); // tried, and again

        // From here on the test only watches. If the edit arrives, a retry has brought it.
        QVERIFY(m_server->setFaults({{QStringLiteral("reset"), true}}));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("phone")).toString(),
            QStringLiteral("+32 2 555 02 02"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!UiGenCompany::findRecord(sqlId)->isToSynchronize, 10000);
        QTRY_COMPARE(indicator->waitingEdits(), qint64(0));
    }

    // The cloud restarted while signed in and forgot the session: the edit saved next waits, the
    // password is asked for over the list (Escape leaves it for later, the indicator brings the
    // question back), a wrong one is refused in the dialog, and the right one sends the edit.
    void aCloudThatForgotTheSessionAsksForThePassword() {
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        GenListPage *companies = topList();
        const qint64 sqlId = uitest::firstCard(*m_window)->cardId();
        // Restarted after the list is open, so the window still works with a session that the
        // cloud no longer knows.
        QVERIFY(m_server->restart());

        GenFormPage *form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        QVERIFY(form);
        QVERIFY(uitest::clearField(form, QStringLiteral("phone")));
        QVERIFY(uitest::typeInto(form, QStringLiteral("phone"), QStringLiteral("+32 2 555 07 07")));
        QVERIFY(save(form));
        // Looked up anew at each use, because the dialog goes away when it is closed or succeeds;
        // null then means that none is open.
        const auto dialog = [this] { return m_window->findChild<SignInAgainDialog *>(); };
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible(), 20000);
        // The edit was accepted and its form closed before the question came, so the dialog stands
        // over the list.
        QCOMPARE(m_window->navigator()->top(), companies);
        // The user name is already filled in, so only the password has to be typed below.
        QCOMPARE(dialog()->findChild<QLineEdit *>(QStringLiteral("userName"))->text(),
                 m_server->adminLogin());
        // The refused session must not cost the edit: it is still flagged and waits for the new
        // sign-in.
        QVERIFY(UiGenCompany::findRecord(sqlId)->isToSynchronize);

        uitest::pressKey(dialog(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog());
        auto *indicator = companies->titleBar()->findChild<SynchronizationStatusWidget *>();
        QVERIFY(indicator);
        QTRY_COMPARE(indicator->shown(), SynchronizationStatusWidget::Shown::signIn);
        QCOMPARE(indicator->toolTip(), QStringLiteral("Synchronization waits for you to sign in again"));

        QVERIFY(uitest::click(indicator));
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        // The keys go to the dialog and not to a named field, so typing has to wait until the
        // password field has the focus.
        QTRY_VERIFY(dialog()->findChild<QLineEdit *>(QStringLiteral("password"))->hasFocus());
        uitest::typeText(dialog(), QStringLiteral("not the password"));
        uitest::pressKey(dialog(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(dialog()->errorText(), QStringLiteral("Invalid user name or password"),
                                  10000);
        QVERIFY(UiGenCompany::findRecord(sqlId)->isToSynchronize);

        // Selects the wrong password so that the right one replaces it; otherwise the two would be
        // joined in the field.
        uitest::pressKey(dialog(), Qt::Key_A, Qt::ControlModifier);
        uitest::typeText(dialog(), m_server->adminPassword());
        uitest::pressKey(dialog(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), 10000);
        // Nothing is saved again after the sign-in: the waiting edit has to leave as its result.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("phone")).toString(),
            QStringLiteral("+32 2 555 07 07"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!UiGenCompany::findRecord(sqlId)->isToSynchronize, 10000);
        QVERIFY(indicator->shown() != SynchronizationStatusWidget::Shown::signIn);
    }

    // Another administrator changed the phone this one edited while the cloud was away: the
    // import leaves both as they are, the indicator warns, and the company's form shows both
    // values; "Take the cloud's" puts the cloud's in the form and the store, and nothing waits.
    void aConflictIsChosenInTheForm() {
        // The next retry lies ten minutes away, so the local edit stays here while the cloud's
        // copy is changed.
        const qint64 sqlId = editPhoneWithTheCloudStopped(QStringLiteral("+32 2 555 03 03"), 600);
        QVERIFY(sqlId > 0);

        QVERIFY(m_server->setFaults({{QStringLiteral("reset"), true}}));
        // The whole record is read and written back with another phone, so the phone is the one
        // field on which the two sides disagree.
        QJsonObject other = m_server->record(QStringLiteral("admincompany"), sqlId);
        other.insert(QStringLiteral("phone"), QStringLiteral("+32 2 555 04 04"));
        QVERIFY(m_server->write(QStringLiteral("admincompany"), QJsonArray{other}));
        // At this point the local row says 03 03 and the cloud 04 04, and both have left the value
        // they once shared. The import has to keep the local one.
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        QCOMPARE(UiGenCompany::findRecord(sqlId)->phone, QStringLiteral("+32 2 555 03 03"));
        auto *indicator = topList()->titleBar()->findChild<SynchronizationStatusWidget *>();
        QVERIFY(indicator);
        QTRY_COMPARE(indicator->conflicts(), qint64(1));
        QCOMPARE(indicator->toolTip(), QStringLiteral("Edits in conflict, waiting for a choice: 1"));

        GenFormPage *form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        QVERIFY(form);
        QWidget *conflictView = uitest::viewOf(form, QStringLiteral("conflict_phone"));
        QVERIFY(conflictView);
        // One label holds both values, each in quotes, so both are searched for in the same text.
        const QLabel *both = conflictView->findChild<QLabel *>();
        QVERIFY(both);
        QVERIFY2(both->text().contains(QStringLiteral("\"+32 2 555 03 03\"")) &&
                     both->text().contains(QStringLiteral("\"+32 2 555 04 04\"")),
                 qPrintable(both->text()));
        // No save follows: the click alone has to change the field, the stored row and the flag.
        QVERIFY(uitest::click(uitest::viewOf(form, QStringLiteral("takeCloud_phone"))));
        QTRY_COMPARE(uitest::lineEditor(form, QStringLiteral("phone"))->text(),
                     QStringLiteral("+32 2 555 04 04"));
        // A hidden control keeps a view of no height in its place.
        QTRY_VERIFY([&] {
            // A view that is gone, hidden or without height counts as hidden. The lambda runs
            // again at each try and fetches the view anew.
            const QWidget *choice = uitest::viewOf(form, QStringLiteral("takeCloud_phone"));
            return !choice || !choice->isVisible() || choice->height() == 0;
        }());
        QTRY_VERIFY_WITH_TIMEOUT(!UiGenCompany::findRecord(sqlId)->isToSynchronize, 10000);
        QCOMPARE(UiGenCompany::findRecord(sqlId)->phone, QStringLiteral("+32 2 555 04 04"));
        // The cloud still has its own number, so settling the conflict did not send the local edit
        // over it.
        QCOMPARE(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("phone")).toString(),
            QStringLiteral("+32 2 555 04 04"));
        QTRY_COMPARE(indicator->conflicts(), qint64(0));
    }

    // Creating needs the cloud; an edit waits for it and goes out once it is back.
    void withTheCloudStopped() {
        QVERIFY(signIn());
        QVERIFY(openFirstResellersCompanies());
        // The handle is kept and count() is asked again later, so the number before and after the
        // refused creation can be compared.
        auto companies = LocalStoreService::get().collection<AdminCompany>();
        const qint64 before = companies.count();
        const qint64 sqlId = uitest::firstCard(*m_window)->cardId();
        // Calls now find no server at all, whereas with the "stopped" fault a running server
        // refuses them.
        m_server->stop();

        QVERIFY(uitest::click(topList()->list()->addButton()));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        uitest::typeInto(form, QStringLiteral("code"), QStringLiteral("AWAY-1"));
        uitest::typeInto(form, QStringLiteral("name"), QStringLiteral("Away"));
        uitest::typeInto(form, QStringLiteral("email"), QStringLiteral("away@example.test"));
        QVERIFY(save(form));
        MessageDialog *dialog = uitest::waitForDialog(form);
        QVERIFY(dialog);
        // The wording is left open here; it is enough that the user is told something. No row may
        // be stored, since a new company exists locally only once the cloud has it, and the form
        // stays open with what was typed.
        QVERIFY(!dialog->message().isEmpty());
        QCOMPARE(companies.count(), before);
        QCOMPARE(m_window->navigator()->top(), form);
        // The dialog is answered first, then the back arrow drops the unsaved company and leads
        // back to the list.
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnOk"))));
        QVERIFY(uitest::click(form->titleBar()->action(QStringLiteral("backArrow"))));
        QTRY_VERIFY(topList());

        form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        QVERIFY(form);
        QVERIFY(uitest::clearField(form, QStringLiteral("phone")));
        QVERIFY(uitest::typeInto(form, QStringLiteral("phone"), QStringLiteral("+32 2 555 01 01")));
        QVERIFY(save(form));
        QTRY_VERIFY(topList());
        // The same outage that stopped the new company lets this edit through: the form closes,
        // and the row is stored and flagged for later.
        const AdminCompany flagged = *UiGenCompany::findRecord(sqlId);
        QCOMPARE(flagged.phone, QStringLiteral("+32 2 555 01 01"));
        QVERIFY(flagged.isToSynchronize);

        // Back again, on another port: sign in anew and export.
        QVERIFY(m_server->start());
        // The new address has to be set before the login, which would otherwise call the port the
        // server has left.
        SessionService::setBaseUrl(m_server->baseUrl());
        QCOMPARE(waitForTask(SessionService::login(m_server->adminLogin(), m_server->adminPassword(), false)),
                 QString());
        QVERIFY(BackgroundWorker::waitForAll());
        // A retry planned while the cloud was away is cancelled, so that it does not start beside
        // the export asked for next.
        LocalStoreExport::cancelPendingRetry();
        waitForTask(LocalStoreExport::exportAll(true));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("phone")).toString(),
            QStringLiteral("+32 2 555 01 01"), 20000);
    }
};

QTEST_MAIN(TestCompanyEndToEnd)
#include "tst_company_window.moc"
