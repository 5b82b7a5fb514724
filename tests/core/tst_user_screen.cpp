/*
 * Drives one shared user screen through Qt Test, with a signed-in session and the local store
 * behind it. A typical test opens a form, changes control values as typing would, then saves or
 * calls a button's validate, and checks the answer together with the store, the cloud or a
 * recording host. The session and screen are created once and shared by the tests, so users saved
 * by one test remain for the next ones. Exports run in the background, which is why checks on
 * their outcome wait or poll instead of reading once.
 */
#include "FormControls.h"
#include "LogCapture.h"
#include "RecordingUiHost.h"
#include "SignedInSession.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/DatabaseAccess.h"
#include "screens/ModulesPopup.h"
#include "screens/UiGenCompany.h"
#include "screens/UiGenDatabase.h"
#include "screens/UiGenUser.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

namespace {
using formtest::set;
using formtest::texts;
// The four alphabets hold 24, 25, 8 and 17 characters, 74 together, with no character in two of
// them. The password test compares against that sum, so changing an alphabet means changing the 74
// there too.
const QString kUpper = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
const QString kLower = QStringLiteral("abcdefghijkmnopqrstuvwxyz");
const QString kDigits = QStringLiteral("23456789");
const QString kSymbols = QStringLiteral("!@#$%^&*()-_+=<>?");

// False for an empty text, since any_of finds nothing in an empty range.
bool hasOneOf(const QString &text, const QString &alphabet) {
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return alphabet.contains(c); });
}

// Turns a switch of an access list as a click does: the value, then its validate.
void flip(const GenControls &page, const QString &field, bool on) {
    // The control has to be on the page passed in; a switch that sits on another page of the list
    // gives null and fails the check. A failed check leaves this helper only, and the calling test
    // goes on to its own next check.
    const GenControlPtr control = Field::getControl(page, field);
    QVERIFY2(control, qPrintable(field));
    control->value = on;
    QCOMPARE(waitForTask(control->validate(page, nullptr)), GenAnswer{});
}

// Sorting by id gives repeated calls the same company, whatever order the store would return. The
// result is empty when no company is stored, and the tests dereference it unchecked, so they need
// a session whose store holds at least one.
std::optional<AdminCompany> firstCompany() {
    return LocalStoreService::get().collection<AdminCompany>().query().orderBy("externalIntId").findFirst();
}
} // namespace

// The user screen against the reference cloud: its checks, the generated passwords, access to
// databases, the modules pop-up and the credentials e-mail handed to the mail program.
class TestUserScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInSession> m_session;
    // Shared ownership, because the same screen object is also handed to the form registry.
    std::shared_ptr<UiGenUser> m_screen;

    // A new user's form below the first company, filled with valid values.
    GenControls newUserForm(const QString &login) {
        // Id 0 asks for a new record and the second argument names the parent company. Fields not
        // set here, such as role, language and password, keep what the screen itself fills in, and
        // several tests rely on those defaults.
        GenControls c = waitForTask(
            m_screen->genFormGetControls(0, firstCompany()->externalIntId, QStringLiteral("AdminCompany")));
        set(c, QStringLiteral("email"), QStringLiteral("%1@atelier.example").arg(login));
        set(c, QStringLiteral("login"), login);
        set(c, QStringLiteral("firstName"), QStringLiteral("Zoë"));
        // Nothing is stored yet: the login is taken only once a test saves these controls, so a
        // refused save leaves the same login free for the next data row.
        return c;
    }

private slots:
    // Runs once before the tests. Qt Test skips the test functions when a check fails here, so
    // none of them runs with a session that did not sign in.
    void initTestCase() {
        m_session = std::make_unique<SignedInSession>(6);
        QVERIFY2(m_session->failure().isEmpty(), qPrintable(m_session->failure()));
        m_screen = std::make_shared<UiGenUser>();
        GenListForm::registerForm(m_screen);
    }
    // Qt Test calls this after each test function and each data row, so work left running by one
    // is settled before the next starts.
    void cleanup() { QVERIFY(SignedInSession::settle()); }
    void cleanupTestCase() {
        // The session is ended explicitly here, before the registered forms are cleared, rather
        // than whenever the test object is destroyed.
        m_session.reset();
        GenListForm::clearRegisteredAll();
    }

    // Many passwords, so that a missing kind or a look-alike would show up.
    void generatedPasswordsFollowTheRules() {
        // Two sets collect evidence over the whole run: seen holds complete passwords to reveal
        // repeats, used holds single characters to reveal which part of the alphabets is reached.
        QSet<QString> seen;
        QSet<QChar> used;
        for (int i = 0; i < 3000; ++i) {
            const QString password = UiGenUser::generateStrongPassword();
            QCOMPARE(password.size(), 12);
            // Each password needs all four kinds by itself; finding a digit in some other password
            // does not help. The password is printed on failure, as a random one could not be
            // reproduced.
            QVERIFY2(hasOneOf(password, kUpper) && hasOneOf(password, kLower) &&
                         hasOneOf(password, kDigits) && hasOneOf(password, kSymbols),
                     qPrintable(password));
            for (const QChar c : password) {
                // Catches characters from outside the alphabets. Together with the size check
                // after the loop this pins the set exactly: nothing foreign gets in, and 74
                // different ones means none is left out.
                QVERIFY2(QString(kUpper + kLower + kDigits + kSymbols).contains(c), qPrintable(password));
                used.insert(c);
            }
            seen.insert(password);
        }
        // A set drops duplicates, so 3000 entries after 3000 rounds means that no password came
        // twice.
        QCOMPARE(seen.size(), 3000);
        // Every allowed character turns up, I, O, l, 0 and 1 never do.
        QCOMPARE(used.size(), 74);
    }

    void aNewUserGetsAPasswordAndNoAccessYet() {
        const GenControls c = newUserForm(QStringLiteral("first.look"));
        const GenControlPtr password = Field::getControl(c, QStringLiteral("password"));
        QVERIFY(password->isPassword);
        // The form opens with a generated password already filled in, before the button is
        // pressed.
        QCOMPARE(password->value.toString().size(), 12);
        // An access link names its user by id, and this form was opened with id 0, so it shows
        // this sentence where a saved user gets the lists of databases.
        QVERIFY(texts(c).contains(QStringLiteral("Save to add access to the databases")));
        // A role of 0 shows as an application user; the product administrator's role is offered to one.
        QCOMPARE(Field::getControl(c, QStringLiteral("role"))->value.toString(), QStringLiteral("1001"));
        QCOMPARE(Field::getControl(c, QStringLiteral("role"))->dropdownItems->size(), 5);

        RecordingUiHost host;
        const GenControlPtr generate = Field::getControl(c, QStringLiteral("btnGeneratePassword"));
        // The host lives on the stack, so the shared pointer gets a deleter that does nothing; the
        // default one would delete a local variable. The expected answer is the command to refresh
        // the controls, since the button changes the value of another control.
        QCOMPARE(waitForTask(generate->validate(c, std::shared_ptr<UiHost>(&host, [](UiHost *) {}))),
                 GenAnswer::read("{CMD:UPDATE_CONTROLS}"));
        QCOMPARE(host.toasts, QStringList{QStringLiteral("New password generated")});
        // The button writes into the password control of the same form, so the pointer fetched
        // before the click sees the new value. It has to differ from the initial value, which the
        // click leaves as the point of comparison.
        QVERIFY(password->value.toString() != password->initialValue.toString());
        QCOMPARE(password->value.toString().size(), 12);
    }

    void addingFromAllUsersIsRefused() {
        // Both ids are 0: a new user and no parent company. The screen then returns one control
        // with the explanation in place of the form's fields.
        const GenControls c = waitForTask(m_screen->genFormGetControls(0, 0, QString()));
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.first()->label,
                 QStringLiteral("You cannot add a user if you don't come from the company record"));
    }

    // Each row spoils one field of an otherwise valid form, so the expected message can come only
    // from that field. A new row should do the same, or the order of the screen's checks would
    // decide which message appears.
    void saveRefuses_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no email") << "email" << QVariant(QString()) << "The email is required";
        QTest::newRow("no login") << "login" << QVariant(QString()) << "The user name (login) is required";
        QTest::newRow("no password") << "password" << QVariant(QString()) << "The password is required";
        QTest::newRow("role none") << "role" << QVariant(QStringLiteral("0")) << "The role is required";
        QTest::newRow("no language") << "language" << QVariant(QString()) << "The language is required";
        // Needs user000002 to be in the store already; the form's own login, refused, is replaced
        // by it.
        QTest::newRow("login taken") << "login" << QVariant(QStringLiteral("user000002"))
                                     << "There is already a user with the login 'user000002'";
        // Only the start is changed, to 1 January 2100, so this row compares it with the stop that
        // the new form carries by default.
        QTest::newRow("start after stop")
            << "start" << QVariant(QDateTime(QDate(2100, 1, 1), QTime(0, 0)))
            << "The date \"Stop with orvane\" lies before the date \"Start with orvane\"";
    }
    void saveRefuses() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        auto users = LocalStoreService::get().collection<AdminUser>();
        // Counted before the save and compared after it, since a refusal must also leave no
        // half-made user in the store.
        const qint64 before = users.count();
        const GenControls c = newUserForm(QStringLiteral("refused"));
        set(c, field, value);
        // The whole result is compared, so a save that returned the right message along with a
        // different outcome would fail too.
        QCOMPARE(waitForTask(m_screen->genFormSave(c, 0, firstCompany()->externalIntId)),
                 GenResult::failed(message));
        QCOMPARE(users.count(), before);
    }

    // A user without a start is shown today's date there: a stop before today still cuts them off,
    // and no start is stored for them; one with a start cannot get a stop before it.
    void stopBeforeTheStartShown() {
        // Midnight of the day before today, relative to the clock, so the stop is in the past on
        // whatever day the test runs.
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(0, 0));
        const GenControls c = newUserForm(QStringLiteral("cut.off"));
        set(c, QStringLiteral("role"), QStringLiteral("1002"));
        set(c, QStringLiteral("stop"), yesterday);
        const qint64 companyId = firstCompany()->externalIntId;
        // The start control is left as the form shows it. If the screen took the displayed date
        // for an entered one, today as start and yesterday as stop would be refused; this save has
        // to succeed.
        const GenResult saved = waitForTask(m_screen->genFormSave(c, 0, companyId));
        const qint64 sqlId = saved.id;
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        // An invalid start in the record means that the date on display was not written back as if
        // somebody had chosen it.
        QVERIFY(!UiGenUser::findRecord(sqlId)->start.isValid());
        // Only the dates are compared, which leaves the time of day out of the check.
        QCOMPARE(UiGenUser::findRecord(sqlId)->stop.toQDateTime().date(), yesterday.date());

        // The same user is opened again by id, now to enter a real start. With a start ten days
        // ago and a stop twenty days ago the order is wrong, and the save is refused although both
        // dates are in the past.
        const GenControls edit = waitForTask(m_screen->genFormGetControls(sqlId, companyId, QString()));
        set(edit, QStringLiteral("start"), QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
        set(edit, QStringLiteral("stop"), QDateTime(QDate::currentDate().addDays(-20), QTime(0, 0)));
        // Compared with the refusal for a new user in the table above, the message is the same
        // one; here it comes from saving an existing record.
        QCOMPARE(waitForTask(m_screen->genFormSave(edit, sqlId, companyId)),
                 GenResult::failed(QStringLiteral(
                     "The date \"Stop with orvane\" lies before the date \"Start with orvane\"")));
    }

    void anUnknownCompanyIsRefused() {
        // The form is built below an existing company; only the save receives the unknown id. The
        // refusal therefore comes from the save looking up the company, not from opening the form.
        const GenControls c = newUserForm(QStringLiteral("orphan"));
        QCOMPARE(waitForTask(m_screen->genFormSave(c, 0, 999999)),
                 GenResult::failed(QStringLiteral("company not defined")));
    }

    void aNewUserIsCreatedInTheCloud() {
        // Copied out of the store, so the later comparisons use the company as it was before the
        // save.
        const AdminCompany company = *firstCompany();
        const GenControls c = newUserForm(QStringLiteral("zoe.new"));
        set(c, QStringLiteral("role"), QStringLiteral("1002"));
        set(c, QStringLiteral("language"), QStringLiteral("nl"));
        // Read before the save, because this generated value is what the record must hold and what
        // the logs must not.
        const QString password = Field::getControl(c, QStringLiteral("password"))->value.toString();
        // Capturing starts before the first save, so the lines cover both the creation and the
        // later edit.
        LogCapture log;
        const GenResult saved = waitForTask(m_screen->genFormSave(c, 0, company.externalIntId));
        const qint64 sqlId = saved.id;
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        const AdminUser user = *UiGenUser::findRecord(sqlId);
        // The fields set on the form name neither company nor reseller. The company comes from the
        // id passed to the save, and the reseller has to match that company's record.
        QCOMPARE(user.companyId, company.externalIntId);
        QCOMPARE(user.resellerId, company.resellerId);
        QCOMPARE(user.role, 1002);
        QCOMPARE(user.password, password);
        // A new user is already in the cloud when the save returns, so nothing is left marked for
        // the export. The cloud is read directly after this, without polling.
        QVERIFY(!user.isToSynchronize);
        const QJsonObject cloud = m_session->cloud().record(QStringLiteral("adminuser"), sqlId);
        QCOMPARE(cloud.value(QStringLiteral("login")).toString(), QStringLiteral("zoe.new"));
        QCOMPARE(cloud.value(QStringLiteral("firstName")).toString(), QStringLiteral("Zoë"));
        // An edit goes out through the export; neither it nor the creation wrote the password anywhere.
        const GenControls edit =
            waitForTask(m_screen->genFormGetControls(sqlId, company.externalIntId, QString()));
        set(edit, QStringLiteral("mobile"), QStringLiteral("+32 470 00 00 01"));
        // Saving an existing user returns the id it already had, where a new one would mean a
        // second record.
        QCOMPARE(waitForTask(m_screen->genFormSave(edit, sqlId, company.externalIntId)).id, sqlId);
        QVERIFY(BackgroundWorker::waitForAll());
        // Unlike the creation, the edit reaches the cloud some time after the save returns, so its
        // value is polled for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_session->cloud()
                                      .record(QStringLiteral("adminuser"), sqlId)
                                      .value(QStringLiteral("mobile"))
                                      .toString(),
                                  QStringLiteral("+32 470 00 00 01"), 10000);
        // Without any captured lines, the search for the password below would pass and prove
        // nothing.
        QVERIFY(!log.lines().isEmpty());
        QVERIFY(!log.contains(password));
        for (const AdminLog &entry : LocalStoreService::get().collection<AdminLog>().query().find())
            QVERIFY(!entry.message.contains(password));
        // The same login again is taken now.
        QCOMPARE(waitForTask(
                     m_screen->genFormSave(newUserForm(QStringLiteral("zoe.new")), 0, company.externalIntId))
                     .id,
                 0);
    }

    // Switching a database off and on again undeletes the link instead of adding a second one.
    void accessOffAndOnKeepsOneLink() {
        // This user appears in no other test here, so links made by the form tests cannot disturb
        // the counts.
        const AdminUser user = *LocalStoreService::get()
                                    .collection<AdminUser>()
                                    .query()
                                    .equal("login", QStringLiteral("user000004"))
                                    .findFirst();
        AdminDatabase database;
        // The database exists only as this local object and is never stored; the update is called
        // directly with it, without a form or its list of databases.
        database.externalIntId = 424242;
        database.name = QStringLiteral("Archive");
        // Queries the store afresh at each call. There is no filter on deleted, so a link that is
        // switched off still counts, which is how a second link would be noticed.
        auto links = [&] {
            return LocalStoreService::get()
                .collection<AdminUserDatabase>()
                .query()
                .equal("userId", user.externalIntId)
                .equal("databaseId", database.externalIntId)
                .find();
        };
        // Taking away access that was never given must not create a link just to mark it deleted.
        UiGenUser::updateUserDatabase(user, database, false);
        QCOMPARE(links().size(), 0);
        UiGenUser::updateUserDatabase(user, database, true);
        const QList<AdminUserDatabase> granted = links();
        QCOMPARE(granted.size(), 1);
        QCOMPARE(granted.first().resellerId, user.resellerId);
        // The new link is marked for the export, which is what carries it to the cloud later.
        QVERIFY(granted.first().isToSynchronize);
        // Each state is applied twice, to show that repeating it changes nothing. Starting from a
        // live link, deleted goes true, true, false, false, while the count stays 1 and the id
        // stays that of the first link.
        for (const bool access : {false, false, true, true}) {
            UiGenUser::updateUserDatabase(user, database, access);
            QCOMPARE(links().size(), 1);
            QCOMPARE(links().first().id, granted.first().id);
            QCOMPARE(links().first().deleted, !access);
        }
        // Takes the link out again. The next test waits until no link in the store is marked for
        // synchronization, whichever user it belongs to, so a leftover from here would count
        // there.
        LocalStoreService::get().collection<AdminUserDatabase>().remove(granted.first().id);
    }

    // The form's switches grant and take back access, and the cloud ends with one live link.
    void accessSwitchesReachTheCloud() {
        const AdminUser user = *LocalStoreService::get()
                                    .collection<AdminUser>()
                                    .query()
                                    .equal("login", QStringLiteral("user000001"))
                                    .findFirst();
        const QList<AdminDatabase> own = LocalStoreService::get()
                                             .collection<AdminDatabase>()
                                             .query()
                                             .equal("companyId", user.companyId)
                                             .find();
        // The test takes the first of these databases, so the user's company must own at least
        // one.
        QVERIFY(!own.isEmpty());
        const qint64 databaseId = own.first().externalIntId;
        // Ends on true after a round of false, so the final link has been through a removal. The
        // form is opened anew in each round, so that it starts from what the previous round
        // stored.
        for (const bool access : {true, false, true}) {
            const GenControls c = waitForTask(m_screen->genFormGetControls(user.externalIntId, 0, QString()));
            QVERIFY(texts(c).contains(QStringLiteral("Select the databases that the user can access")));
            const GenControlPtr list =
                Field::getControl(c, DatabaseAccess::listName(DatabaseAccess::Scope::company));
            QVERIFY(list && list->searchSource);
            // Asks for the first 20 databases without a search text. The switch flipped next has
            // to be among them.
            const GenSearchPage page = list->searchSource(QString(), 0, 20);
            flip(page.controls, DatabaseAccess::switchName(databaseId), access);
            // The save gets the form's controls, not those of the page. The flipped switch still
            // reaches it, because flipping records the change in the value of the list control,
            // which is part of the form.
            QCOMPARE(waitForTask(m_screen->genFormSave(c, user.externalIntId, 0)).id, user.externalIntId);
            QVERIFY(BackgroundWorker::waitForAll());
            // Polls until the local links agree with the switch, so a round does not begin before
            // the previous one has taken effect.
            QTRY_COMPARE_WITH_TIMEOUT(UiGenUser::databasesOf(user.externalIntId).contains(databaseId), access,
                                      10000);
        }
        // Waits until the store has no link left to export; asking the cloud earlier could show
        // the state of a previous round.
        QTRY_VERIFY_WITH_TIMEOUT(LocalStoreService::get()
                                         .collection<AdminUserDatabase>()
                                         .query()
                                         .equal("isToSynchronize", true)
                                         .count() == 0,
                                 20000);
        // Reads the links as the cloud returns them, past the local store, which would only repeat
        // what this side believes.
        const QJsonArray cloud =
            QJsonDocument::fromJson(
                m_session->cloud()
                    .request("GET", QStringLiteral("adminuser_database"), {}, m_session->cloud().login())
                    .body)
                .array();
        int live = 0;
        for (const QJsonValue &value : cloud) {
            const QJsonObject link = value.toObject();
            // The condition adds 1 when it holds and 0 otherwise. Links marked deleted do not
            // count, so 1 means one live link for this pair, whatever deleted ones lie beside it.
            live += link.value(QStringLiteral("user_Id")).toInteger() == user.externalIntId &&
                    link.value(QStringLiteral("database_Id")).toInteger() == databaseId &&
                    !link.value(QStringLiteral("deleted")).toBool();
        }
        QCOMPARE(live, 1);
    }

    // A reseller with many databases: the list hands them out a page at a time by name, searched
    // by name; a switch changed keeps its state on another page or search, a switch put back is no
    // change, and only databases of the list's scope are stored.
    void accessListPagesAndSearches() {
        const AdminUser user = *LocalStoreService::get()
                                    .collection<AdminUser>()
                                    .query()
                                    .equal("login", QStringLiteral("user000002"))
                                    .findFirst();
        QList<AdminDatabase> many;
        // Numbers divisible by 3 become south: 0, 3, up to 42, which makes 15. The other 30 become
        // north. The number is padded to two digits so that sorting by name gives the same order
        // as sorting by number: 03 comes before 12.
        for (int i = 0; i < 45; ++i) {
            AdminDatabase database;
            database.externalIntId = 880000 + i;
            database.name = QStringLiteral("Branch %1 %2")
                                .arg(i % 3 ? QStringLiteral("north") : QStringLiteral("south"))
                                .arg(i, 2, 10, QLatin1Char('0'));
            // A company id used for these rows alone: it differs from the user's own company,
            // which puts them in the scope of other companies, and it lets the last line remove
            // exactly them.
            database.companyId = 990001;
            database.resellerId = user.resellerId;
            many << database;
        }
        auto databases = LocalStoreService::get().collection<AdminDatabase>();
        databases.putMany(many);
        // Counted after the 45 are added, so they are included along with whatever the reseller
        // had already. The filters spell out the scope: same reseller, another company, not
        // deleted.
        const qint64 before = databases.query()
                                  .equal("resellerId", user.resellerId)
                                  .notEqual("companyId", user.companyId)
                                  .equal("deleted", false)
                                  .count();

        const GenControlPtr list = DatabaseAccess::list(user, DatabaseAccess::Scope::otherCompanies);
        const GenSearchPage first = list->searchSource(QString(), 0, 20);
        // The total covers the matches of the search, not the page, so a caller can tell that more
        // pages follow.
        QCOMPARE(first.total, before);
        QCOMPARE(first.controls.size(), 20);
        // Upper case finds the lower-case names. The total of 15 also requires that no other
        // database in this scope has south in its name.
        const GenSearchPage south = list->searchSource(QStringLiteral("SOUTH"), 0, 20);
        QCOMPARE(south.total, 15);
        QCOMPARE(south.controls.first()->label, QStringLiteral("Branch south 00"));
        QCOMPARE(south.controls.at(1)->label, QStringLiteral("Branch south 03"));
        // The second argument is the number of matches to skip, the third the page size. Of 30
        // matches 20 are skipped, so 10 remain, ending with number 44.
        const GenSearchPage rest = list->searchSource(QStringLiteral("north"), 20, 20);
        QCOMPARE(rest.total, 30);
        QCOMPARE(rest.controls.size(), 10);
        QCOMPARE(rest.controls.last()->label, QStringLiteral("Branch north 44"));

        // 880003 is Branch south 03 and sits on the page of the south search; 880044 is Branch
        // north 44, on the last page of the north search. The two pages were fetched separately
        // but write to the same list control.
        flip(south.controls, DatabaseAccess::switchName(880003), true);
        flip(rest.controls, DatabaseAccess::switchName(880044), true);
        flip(rest.controls, DatabaseAccess::switchName(880044), false);
        // The list's value maps a database id, as text, to its wanted state and keeps differences
        // only. 880044 went on and off again and has left the map, so just 880003 remains.
        QCOMPARE(list->value.toMap(), (QVariantMap{{QStringLiteral("880003"), true}}));
        QVERIFY(GenControl::hasChanges({list}));
        // A new search builds new controls. The switch comes up on although nothing has been
        // stored, so its state is taken from the pending changes in the list.
        const GenSearchPage again = list->searchSource(QStringLiteral("south 03"), 0, 20);
        QCOMPARE(again.controls.size(), 1);
        QCOMPARE(again.controls.first()->value, QVariant(true));

        // A change for a database outside the scope (here: none of the reseller's) stores nothing.
        list->value = QVariantMap{{QStringLiteral("123456789"), true}};
        DatabaseAccess::store({list}, user);
        // This id belongs to none of the reseller's databases. Storing checks the ids in the map
        // against the scope, so an entry put there by hand creates no link.
        QVERIFY(!UiGenUser::databasesOf(user.externalIntId).contains(123456789));
        databases.query().equal("companyId", 990001).remove();
    }

    // Stored is the comma-separated list of codes the pop-up opens with, and button is 1 to
    // confirm or 0 to cancel. Ticks and unticks are applied to the boxes that result from the
    // stored list.
    void modulesPopUp_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("ticks kept") << "L,I" << QStringList{} << QStringList{} << 1 << "L,I";
        // Unticking the last box gives an empty text, which by the pop-up's own label stands for
        // all modules, not for none.
        QTest::newRow("nothing ticked is all") << "L,I" << QStringList{} << QStringList{"L", "I"} << 1 << "";
        // Ticked as S, then #, but returned as #,S: the order of the boxes counts, not the order
        // of the clicks.
        QTest::newRow("catalogue order") << "" << QStringList{"S", "#"} << QStringList{} << 1 << "#,S";
        // The boxes are changed before cancelling, so the result L shows that the changes are
        // dropped.
        QTest::newRow("cancel changes nothing") << "L" << QStringList{"K"} << QStringList{"L"} << 0 << "L";
        // R9 has no box, so nobody could tick it back on; it is carried over and placed after the
        // codes that have one. K and the newly ticked L come out in catalogue order, giving
        // L,K,R9.
        QTest::newRow("a code without a box stays")
            << "R9,K" << QStringList{"L"} << QStringList{} << 1 << "L,K,R9";
    }
    void modulesPopUp() {
        QFETCH(QString, stored);
        QFETCH(QStringList, tick);
        QFETCH(QStringList, untick);
        QFETCH(int, button);
        QFETCH(QString, result);
        const GenControls c = ModulesPopup::controls(stored);
        QCOMPARE(c.first()->label, QStringLiteral("Modules (empty = all)"));
        // Collects the field names of the boxes that are ticked on opening, before any of the
        // row's changes.
        QStringList boxes;
        for (const GenControlPtr &control : c)
            if (control->type == GenControlType::checkBox && control->value.toBool())
                boxes << control->fieldName;
        // In these rows a code of one character has a box and the longer R9 has none, so the
        // length serves as the expected answer. A row with a longer code that does have a box
        // would need a different test here.
        for (const QString &code : stored.split(u',', Qt::SkipEmptyParts))
            QCOMPARE(boxes.contains(QStringLiteral("module_") + code), code.size() == 1);
        QCOMPARE(Field::getControl(c, QStringLiteral("module_K"))->label, QStringLiteral("K - Inventory"));
        QVERIFY(!Field::getControl(c, QStringLiteral("module_R9")));
        for (const QString &code : tick)
            set(c, QStringLiteral("module_") + code, true);
        for (const QString &code : untick)
            set(c, QStringLiteral("module_") + code, false);
        // The first control stands for the whole pop-up: the pressed button is passed in through
        // its initial value, validate gathers the boxes, and the resulting text is left in its
        // value.
        c.first()->initialValue = button;
        QCOMPARE(waitForTask(c.first()->validate(c, nullptr)), GenAnswer::read("{CMD:UPDATE_CONTROLS}"));
        QCOMPARE(c.first()->value.toString(), result);
    }

    void credentialsEmail_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // The characters &, ?, = and # separate the parts of a link. A password containing them
        // shows whether it is encoded: left as it is, the body would end at the & and the rest
        // would be read as something else.
        const QString credentials = QStringLiteral("user name: anne.v\npassword: a&b?c=d#e\n\n");
        // The greeting uses the first name alone when there is one. The text after the arrows is
        // joined first, since + binds tighter than <<, so the body arrives as one column.
        QTest::newRow("user fr") << "1001"
                                 << "fr"
                                 << "Anne"
                                 << "Vos"
                                 << "Your access to Orvane"
                                 << "Anne,\n\nVeuillez trouver ci-dessous vos identifiants pour accéder à "
                                    "l'application Orvane:\n\n" +
                                        credentials + "Cordialement,\nOrvane\n";
        // With no first name the last name is used. The role 1002 gets the same kind of text as
        // 1001, here in Dutch. Bodies are compared character by character, so punctuation and line
        // breaks belong to the expectation.
        QTest::newRow("administrator nl")
            << "1002"
            << "nl"
            << ""
            << "Vos"
            << "Your access to Orvane"
            << "Vos,\n\nGelieve hieronder uw gegevens te vinden om toegang te krijgen "
               "tot de Orvane-applicatie::\n\n" +
                   credentials + "Met vriendelijke groet,\nOrvane\n";
        // English has no text of its own and gets the French one. With both names empty the
        // greeting becomes Bonjour.
        QTest::newRow("user en, no name") << "1001"
                                          << "en"
                                          << ""
                                          << ""
                                          << "Your access to Orvane"
                                          << "Bonjour,\n\nVeuillez trouver ci-dessous vos identifiants pour "
                                             "accéder à l'application Orvane:\n\n" +
                                                 credentials + "Cordialement,\nOrvane\n";
        // The role 10001 switches to a different subject and body, with an extra passage about the
        // download and the guides.
        QTest::newRow("reseller fr")
            << "10001"
            << "fr"
            << "Anne"
            << ""
            << "Your access to Orvane Admin"
            << "Anne,\n\nCi-dessous tes identifiants pour accéder à l'application Orvane Admin:\n\n" +
                   credentials +
                   "Tu recevras début de semaine prochaine un email avec le lien pour downloader "
                   "l'application "
                   "Windows,\nainsi qu'un guide de démarrage rapide pour:\n- le Orvane for Dravel DBF\n- le "
                   "Orvane "
                   "local only\n\nA bientôt,\nL'équipe Orvane\n";
        // The Dutch counterpart, where a missing name gives Dag as the greeting.
        QTest::newRow("reseller nl, no name")
            << "10001"
            << "nl"
            << ""
            << ""
            << "Your access to Orvane Admin"
            << "Dag,\n\nHieronder vind je jouw gegevens om toegang te krijgen tot de Orvane "
               "Admin-applicatie:\n\n" +
                   credentials +
                   "Je ontvangt begin volgende week een e-mail met de link om de Windows-applicatie te "
                   "downloaden,\nsamen met een korte handleiding voor:\n\n- Orvane for Dravel DBF\n- Orvane "
                   "local "
                   "only\n\nTot gauw,\nHet Orvane-team\n";
    }
    void credentialsEmail() {
        QFETCH(QString, role);
        QFETCH(QString, language);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        // The form is filled but never saved, so the button works from the values on screen and
        // the same login serves in each row.
        const GenControls c = newUserForm(QStringLiteral("anne.v"));
        set(c, QStringLiteral("email"), QStringLiteral("anne+orvane@atelier.example"));
        set(c, QStringLiteral("password"), QStringLiteral("a&b?c=d#e"));
        set(c, QStringLiteral("role"), role);
        set(c, QStringLiteral("language"), language);
        set(c, QStringLiteral("firstName"), firstName);
        set(c, QStringLiteral("lastName"), lastName);
        // The recording host keeps the links it is asked to open, so the message can be examined
        // without a mail program.
        auto host = std::make_shared<RecordingUiHost>();
        const GenControlPtr button = Field::getControl(c, QStringLiteral("btnSendCredentials"));
        QCOMPARE(button->label, QStringLiteral("Email the credentials"));
        QCOMPARE(waitForTask(button->validate(c, host)), GenAnswer{});
        QCOMPARE(host->links.size(), 1);
        const QUrl link = host->links.first();
        // The address has a plus sign, which must still be a plus after decoding and not turn into
        // a space.
        QCOMPARE(link.path(QUrl::FullyDecoded), QStringLiteral("anne+orvane@atelier.example"));
        // The query is split while still encoded. Decoding it first would bring back the & and =
        // of the password, and the split would cut the body there; decoding is left to each single
        // value.
        const QUrlQuery query(link.query(QUrl::FullyEncoded));
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
        // A copy to the administrator who sends it.
        QCOMPARE(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded),
                 SessionService::currentUser()->email);
    }

    void credentialsNeedEveryValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("email") << "email"
                               << "The email is not defined";
        QTest::newRow("login") << "login"
                               << "The user name (login) is not defined";
        QTest::newRow("password") << "password"
                                  << "The password is not defined";
        QTest::newRow("role") << "role"
                              << "The role is not defined";
        QTest::newRow("language") << "language"
                                  << "The language is not defined";
    }
    // Blanks one value of a complete form at a time and expects the button to name that value. The
    // role gets x instead of an empty text, a value that is not a number and so not a role.
    void credentialsNeedEveryValue() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        const GenControls c = newUserForm(QStringLiteral("someone"));
        set(c, field, field == QLatin1String("role") ? QStringLiteral("x") : QString());
        auto host = std::make_shared<RecordingUiHost>();
        QCOMPARE(waitForTask(Field::getControl(c, QStringLiteral("btnSendCredentials"))->validate(c, host)),
                 GenAnswer::read(message));
        // The refusal has to come before the link is opened, otherwise a mail with a gap would
        // already be on screen.
        QVERIFY(host->links.isEmpty());
    }

    // Title and subtitle, the company only in the list of all users, and never the password.
    void cards() {
        const AdminUser user = *LocalStoreService::get()
                                    .collection<AdminUser>()
                                    .query()
                                    .equal("login", QStringLiteral("user000003"))
                                    .findFirst();
        // The company is looked up through the user, because its name is expected on the card in
        // the list of all users.
        const AdminCompany company = *UiGenCompany::findRecord(user.companyId);
        // Searches by login below the given parent, where 0 means the list of all users. Unless
        // exactly one card is found it returns an empty list, which makes the checks on its texts
        // fail instead of reading a wrong card.
        const auto cardTexts = [&](qint64 parentId) {
            const QList<GenCard> cards = waitForTask(m_screen->genListGetCards(
                {}, QStringLiteral("user000003"), std::nullopt, parentId, QString()));
            return cards.size() == 1 ? texts(cards.first().columns.first().controls) : QStringList();
        };
        // Below a company the title is the login alone, as the company is already known from the
        // parent.
        const QStringList ofCompany = cardTexts(company.externalIntId);
        const QString subtitle =
            user.firstName + QStringLiteral(" - ") + user.lastName + QStringLiteral(" - ") + user.email;
        QVERIFY2(ofCompany.contains(QStringLiteral("user000003")), qPrintable(ofCompany.join(u'|')));
        QVERIFY(ofCompany.contains(subtitle));
        // Without a parent the title gains the company's name, so that users of different
        // companies can be told apart; the subtitle stays the same.
        const QStringList ofAll = cardTexts(0);
        QVERIFY2(ofAll.contains(QStringLiteral("user000003 - ") + company.name),
                 qPrintable(ofAll.join(u'|')));
        QVERIFY(ofAll.contains(subtitle));
        // Needs a user with a stored password: an empty text is contained in any other, so the
        // check would then fail for every card.
        for (const QString &text : ofCompany + ofAll)
            QVERIFY(!text.contains(user.password));
        QCOMPARE(waitForTask(m_screen->genListGetTitle(company.externalIntId, QString())),
                 QStringLiteral("users of ") + company.name);
        QCOMPARE(waitForTask(m_screen->genFormGetTitle(0, company.externalIntId, QString())),
                 QStringLiteral("add user of ") + company.name);
        // Searched by first name, last name and e-mail too.
        for (const QString &term : {user.firstName, user.lastName, user.email})
            QVERIFY(!waitForTask(
                         m_screen->genListGetCards({}, term, std::nullopt, company.externalIntId, QString()))
                         .isEmpty());
    }
};

// Runs the tests with an event loop but without a graphical interface. The generated moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestUserScreen)
#include "tst_user_screen.moc"
