/*
 * Checks that the filters above the user and company lists leave the right cards and that the
 * count agrees with them. One store is filled in initTestCase and shared by the tests, which only
 * read it afterwards, so a new record changes the expected lists and totals of several rows. A
 * test gets the controls from the screen, sets the choices on them and passes the same controls to
 * both the listing and the count. The current user is shared state that decides which controls are
 * offered, so a test that changes it must put the administrator back.
 */
#include "TempStore.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/UiGenCompany.h"
#include "screens/UiGenDatabase.h"
#include "screens/UiGenUser.h"
#include "session/SessionService.h"

#include <QTest>

namespace {
using Choices = QList<std::pair<QString, QString>>; // filter key → choice

// Counted from the real current time, because the validity filters compare with now; fixed dates
// would move users from one state to another as time passes.
DateTime daysFromNow(int days) {
    return DateTime::fromQDateTime(DateTime::currentDateTime().toQDateTime().addDays(days));
}

// An empty start or stop leaves that side of the validity open, and empty modules stand for no
// restriction, as the user "always" shows in the filter rows.
void putUser(qint64 sqlId, const QString &login, qint64 role, const QString &language, const QString &modules,
             DateTime start, DateTime stop) {
    AdminUser user;
    user.externalIntId = sqlId;
    user.login = login;
    user.role = role;
    user.language = language;
    user.modules = modules;
    user.start = start;
    user.stop = stop;
    LocalStoreService::get().collection<AdminUser>().put(user);
}

void putCompany(qint64 sqlId, const QString &name, const QString &language, qint64 resellerId,
                qint8 frequency) {
    AdminCompany company;
    company.externalIntId = sqlId;
    company.name = name;
    company.language = language;
    company.resellerId = resellerId;
    company.billFrequency = frequency;
    LocalStoreService::get().collection<AdminCompany>().put(company);
}

void putDatabase(qint64 sqlId, const QString &name, qint64 companyId, bool deleted) {
    AdminDatabase database;
    database.externalIntId = sqlId;
    database.name = name;
    // Refers to the company's SQL id, the value putCompany stores in externalIntId, and not to a
    // key of the local store.
    database.companyId = companyId;
    database.type = QStringLiteral("peppol");
    database.deleted = deleted;
    LocalStoreService::get().collection<AdminDatabase>().put(database);
}

void putReseller(qint64 sqlId, const QString &name) {
    AdminReseller reseller;
    reseller.externalIntId = sqlId;
    reseller.name = name;
    LocalStoreService::get().collection<AdminReseller>().put(reseller);
}

// The list's own filter controls with these choices made, as the window or the command line makes them.
template <class Screen> GenControls chosen(Screen &screen, const Choices &choices) {
    const GenControls controls = waitForTask(screen.genListFirstControls());
    for (const auto &[key, value] : choices) {
        const GenControlPtr control = Field::getControl(controls, key);
        // A misspelt key in a data row ends the process here. Were it skipped, the list would stay
        // unfiltered and the failure would point at the wrong place.
        if (!control)
            qFatal("no filter %s", qPrintable(key));
        // Only what the dropdown offers can be chosen.
        bool offered = false;
        // A control without dropdown items offers nothing, so choosing on it also ends in the
        // fatal message below.
        for (const auto &item : control->dropdownItems.value_or(GenDropdownItems{}))
            offered = offered || item.first == value;
        if (!offered)
            qFatal("filter %s does not offer %s", qPrintable(key), qPrintable(value));
        // The list is const but holds pointers, so this changes the control itself, and the caller
        // gets the choice with the returned controls.
        control->value = value;
    }
    return controls;
}

template <class Screen>
QStringList listed(Screen &screen, const GenControls &controls, const QString &search) {
    QStringList names;
    // Asks for the first page only, with no cursor. That is enough for five users and three
    // companies; more records could need further pages.
    const QList<GenCard> cards =
        waitForTask(screen.genListGetCards(controls, search, std::nullopt, 0, QString()));
    for (const GenCard &card : cards)
        names << screen.getDropdownDisplay(card.id);
    // Makes the result independent of the list's own order. The sort is case-sensitive by
    // character code, and the expected lists must be written the same way: "Baker's shop" comes
    // before "Bakery" because the apostrophe precedes "y".
    names.sort();
    return names;
}
} // namespace

// The filters above the lists, alone and with a search, and the count of what they leave.
class TestListFilters : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> m_store;

private slots:
    void initTestCase() {
        m_store = std::make_unique<TempStore>();
        AdminUser administrator;
        administrator.login = QStringLiteral("admin");
        // This role is what gets the reseller filter offered; without it the reseller rows would
        // stop in `chosen`.
        administrator.role = UiGenCompany::kProductAdministrator;
        SessionService::setCurrentUser(administrator);

        // The five users spread over the validity states: 1 has no limits, 2 stops in 10 days, 3
        // stopped yesterday, 4 starts in 5 days, and 5 stops in 90 days, beyond the 30 days that
        // count as ending.
        putUser(1, QStringLiteral("always"), 1001, QStringLiteral("fr"), QString(), {}, {});
        putUser(2, QStringLiteral("ending"), 1002, QStringLiteral("nl"), QStringLiteral("L,I"),
                daysFromNow(-100), daysFromNow(10));
        putUser(3, QStringLiteral("ended"), 1001, QStringLiteral("en"), QStringLiteral("I"),
                daysFromNow(-100), daysFromNow(-1));
        putUser(4, QStringLiteral("later"), 1001, QStringLiteral("fr"), QStringLiteral("#"), daysFromNow(5),
                {});
        putUser(5, QStringLiteral("farAway"), 1002, QStringLiteral("nl"), QStringLiteral("LI,#"), {},
                daysFromNow(90));

        putReseller(7, QStringLiteral("Seven"));
        putReseller(8, QStringLiteral("Eight"));
        // Company 11 has a live database, 12 has none and 13 has only a deleted one, so "none"
        // must find both 12 and 13.
        putCompany(11, QStringLiteral("Bakery"), QStringLiteral("fr"), 7, 1);
        putCompany(12, QStringLiteral("Butcher"), QStringLiteral("nl"), 8, 2);
        putCompany(13, QStringLiteral("Baker's shop"), QStringLiteral("nl"), 7, 0);
        putDatabase(21, QStringLiteral("bakery-db"), 11, false);
        putDatabase(22, QStringLiteral("old-db"), 13, true);
    }
    void cleanupTestCase() {
        SessionService::setCurrentUser(std::nullopt);
        m_store.reset();
    }

    void usersNarrowAndCount_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << Choices{} << QString()
                              << QStringList{"always", "ended", "ending", "farAway", "later"};
        QTest::newRow("role") << Choices{{"role", "1002"}} << QString() << QStringList{"ending", "farAway"};
        QTest::newRow("language") << Choices{{"language", "fr"}} << QString()
                                  << QStringList{"always", "later"};
        // No modules means every module; "LI" is not "L".
        QTest::newRow("module L") << Choices{{"module", "L"}} << QString() << QStringList{"always", "ending"};
        QTest::newRow("module #") << Choices{{"module", "#"}} << QString()
                                  << QStringList{"always", "farAway", "later"};
        // A user about to end is still active, so "ending" appears both here and in the next row.
        // Only the one already ended and the one not yet started are left out.
        QTest::newRow("active") << Choices{{"validity", "active"}} << QString()
                                << QStringList{"always", "ending", "farAway"};
        QTest::newRow("ends within 30 days")
            << Choices{{"validity", "ending"}} << QString() << QStringList{"ending"};
        QTest::newRow("ended") << Choices{{"validity", "ended"}} << QString() << QStringList{"ended"};
        QTest::newRow("not started") << Choices{{"validity", "notStarted"}} << QString()
                                     << QStringList{"later"};
        // Filters combine with "and": role 1001 leaves always, ended and later, and of these only
        // always is active now.
        QTest::newRow("two filters") << Choices{{"role", "1001"}, {"validity", "active"}} << QString()
                                     << QStringList{"always"};
        // The search works on what the filter leaves: "nl" gives ending and farAway, and "far"
        // keeps the second.
        QTest::newRow("filter and search")
            << Choices{{"language", "nl"}} << QStringLiteral("far") << QStringList{"farAway"};
        QTest::newRow("search only") << Choices{} << QStringLiteral("end") << QStringList{"ended", "ending"};
    }
    void usersNarrowAndCount() {
        QFETCH(Choices, choices);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        UiGenUser screen;
        const GenControls controls = chosen(screen, choices);
        QCOMPARE(listed(screen, controls, search), expected);
        const std::optional<GenListCount> count =
            waitForTask(screen.genListCount(controls, search, 0, QString()));
        // Stops the test before the optional is dereferenced, as a screen may return no count.
        QVERIFY(count);
        QCOMPARE(count->matching, expected.size());
        // The total ignores filters and search: it stays 5 in each row, while `matching` follows
        // the list.
        QCOMPARE(count->total, 5);
    }

    void companiesNarrowAndCount_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("reseller") << Choices{{"reseller", "7"}} << QStringList{"Baker's shop", "Bakery"};
        QTest::newRow("frequency") << Choices{{"frequency", "2"}} << QStringList{"Butcher"};
        // A deleted database is no database.
        QTest::newRow("without a database")
            << Choices{{"database", "none"}} << QStringList{"Baker's shop", "Butcher"};
        QTest::newRow("language and no database")
            << Choices{{"language", "nl"}, {"database", "none"}} << QStringList{"Baker's shop", "Butcher"};
        // Reseller 8 has only company 12, so 13 drops out although it has no live database either.
        QTest::newRow("reseller, no database")
            << Choices{{"reseller", "8"}, {"database", "none"}} << QStringList{"Butcher"};
    }
    void companiesNarrowAndCount() {
        QFETCH(Choices, choices);
        QFETCH(QStringList, expected);
        UiGenCompany screen;
        const GenControls controls = chosen(screen, choices);
        QCOMPARE(listed(screen, controls, QString()), expected);
        const std::optional<GenListCount> count =
            waitForTask(screen.genListCount(controls, QString(), 0, QString()));
        QVERIFY(count);
        QCOMPARE(count->matching, expected.size());
        QCOMPARE(count->total, 3);
    }

    // A reseller sees only its own companies: no reseller filter is offered.
    void resellerFilterOnlyForTheProductAdministrator() {
        AdminUser reseller;
        reseller.login = QStringLiteral("seller");
        reseller.role = UiGenUser::kReseller;
        reseller.resellerId = 7;
        SessionService::setCurrentUser(reseller);
        UiGenCompany screen;
        const GenControls controls = waitForTask(screen.genListFirstControls());
        // The administrator is put back before the checks, because a failing QVERIFY returns at
        // once and would leave the reseller logged in for whatever runs next.
        AdminUser administrator;
        administrator.role = UiGenCompany::kProductAdministrator;
        SessionService::setCurrentUser(administrator);
        QVERIFY(!Field::getControl(controls, QStringLiteral("reseller")));
        // Shows that the reseller did get filters, so the missing one above is not just the result
        // of an empty list.
        QVERIFY(Field::getControl(controls, QStringLiteral("language")));
    }
};

QTEST_GUILESS_MAIN(TestListFilters)
#include "tst_list_filters.moc"
