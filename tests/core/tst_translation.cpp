/*
 * Checks that the chosen language reaches what the user reads and stays out of what is kept. Each
 * test installs a language, which is state shared by all of them, then compares a looked-up text,
 * a screen title, an elapsed time or a journal line with the wording expected. Errors are followed
 * the other way: a translated message is handed to the log or saved in the journal and must be
 * found there in English. cleanup() restores the clock and English, so no test depends on the one
 * before it.
 */
#include "LogCapture.h"
#include "TempStore.h"
#include "base/Clock.h"
#include "base/ConvertDateTime.h"
#include "base/DateTime.h"
#include "base/Language.h"
#include "base/TS.h"
#include "base/TaskWait.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "model/AdminReseller.h"
#include "screens/UiGenCompany.h"
#include "screens/UiGenReseller.h"
#include "screens/UiGenUser.h"

#include <QTest>
#include <QThread>

// TS::l with the built-in catalogues: what is translated, what falls back to English, and what is
// never translated (a cloud value, a worker's text, the log).
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row as well as after each test. The clock is reset first because a failing
    // QVERIFY leaves the function at once.
    void cleanup() {
        Clock::reset();
        QVERIFY(Language::install(QStringLiteral("en")));
    }

    void lookup_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("French") << "fr"
                                << "Save"
                                << "Enregistrer";
        QTest::newRow("Dutch") << "nl"
                               << "Save"
                               << "Opslaan";
        QTest::newRow("English") << "en"
                                 << "Save"
                                 << "Save";
        QTest::newRow("comment dropped, then translated") << "fr"
                                                          << "Save\u00a8title bar"
                                                          << "Enregistrer";
        QTest::newRow("line breaks kept") << "nl"
                                          << "Cannot connect to server.\nCheck your internet connection."
                                          << "Kan geen verbinding maken met de server.\n"
                                             "Controleer uw internetverbinding.";
        QTest::newRow("unknown text unchanged") << "fr"
                                                << "Brabant Software"
                                                << "Brabant Software";
        QTest::newRow("unknown text, key handling") << "nl"
                                                    << "Brabant^Software"
                                                    << "Brabant^";
        QTest::newRow("empty") << "fr"
                               << ""
                               << "";
    }
    void lookup() {
        QFETCH(QString, language);
        QVERIFY(Language::install(language));
        QCOMPARE(Language::current(), language);
        QFETCH(QString, text);
        // QTEST compares with the column of that name in the current row, so the expected text
        // needs no QFETCH of its own.
        QTEST(TS::l(text), "shown");
    }

    // A record's name is the cloud's: shown as stored, even when it reads like a text of ours.
    void cloudValueUntouched() {
        TempStore temp;
        AdminReseller reseller;
        // The titles below are asked for with parent id 41, the reseller's externalIntId, so this
        // is the number by which the screen finds the name.
        reseller.externalIntId = 41;
        reseller.name = QStringLiteral("Companies");
        temp.store().collection<AdminReseller>().put(reseller);
        QVERIFY(Language::install(QStringLiteral("fr")));
        UiGenCompany screen;
        // "Companies" is chosen because it reads like a text of the program. The fixed part of the
        // title turns into "Sociétés", while the name at its end has to stay in English.
        QCOMPARE(waitForTask(screen.genListGetTitle(41, QString())),
                 QStringLiteral("Sociétés du revendeur Companies"));
        QVERIFY(Language::install(QStringLiteral("nl")));
        // Object id 0 asks for the title of a new record, hence "Nieuw" and not the wording for a
        // change.
        QCOMPARE(waitForTask(screen.genFormGetTitle(0, 41, QString())),
                 QStringLiteral("Nieuw bedrijf – wederverkoper Companies"));
    }

    // A title is one sentence per language: the parent goes where the language puts it, and a
    // screen without parent has a title of its own, never a phrase cut short.
    void titles_data() {
        // Object id 0 expects the title for adding and another id the one for changing; 7 and 9
        // are not in the store, so the record itself need not exist. Parent ids 41 and 52 are the
        // reseller and the company that titles() saves, and 0 means no parent.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("objectId");
        QTest::addColumn<qint64>("parentId");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("form");
        QTest::newRow("en company, reseller")
            << "en"
            << "AdminCompany" << qint64(7) << qint64(41) << "companies of Brabant Software"
            << "modify company of Brabant Software";
        QTest::newRow("en company, none") << "en"
                                          << "AdminCompany" << qint64(0) << qint64(0) << "companies"
                                          << "add company";
        QTest::newRow("fr company, reseller")
            << "fr"
            << "AdminCompany" << qint64(7) << qint64(41) << "Sociétés du revendeur Brabant Software"
            << "Modifier la société – revendeur Brabant Software";
        QTest::newRow("nl company, none") << "nl"
                                          << "AdminCompany" << qint64(0) << qint64(0) << "Bedrijven"
                                          << "Nieuw bedrijf";
        QTest::newRow("fr user, company")
            << "fr"
            << "AdminUser" << qint64(0) << qint64(52) << "Utilisateurs de la société Lambert Bakery"
            << "Nouvel utilisateur – société Lambert Bakery";
        QTest::newRow("nl user, company")
            << "nl"
            << "AdminUser" << qint64(9) << qint64(52) << "Gebruikers van bedrijf Lambert Bakery"
            << "Gebruiker wijzigen – bedrijf Lambert Bakery";
        // No company 404 is saved, so both titles fall back to those without a parent, with no
        // empty name at the end.
        QTest::newRow("en user, unknown company") << "en"
                                                  << "AdminUser" << qint64(9) << qint64(404) << "users"
                                                  << "modify user";
        QTest::newRow("fr reseller") << "fr"
                                     << "AdminReseller" << qint64(9) << qint64(0) << "Revendeurs"
                                     << "Modifier le revendeur";
    }
    void titles() {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QFETCH(qint64, objectId);
        QFETCH(qint64, parentId);
        TempStore temp;
        // Both parents are stored for every row, so the outcome depends only on the language, the
        // screen and the ids of the row.
        AdminReseller reseller;
        reseller.externalIntId = 41;
        reseller.name = QStringLiteral("Brabant Software");
        temp.store().collection<AdminReseller>().put(reseller);
        AdminCompany company;
        company.externalIntId = 52;
        company.name = QStringLiteral("Lambert Bakery");
        temp.store().collection<AdminCompany>().put(company);
        QVERIFY(Language::install(language));
        // The three screens share the base GenListForm, so the same two title calls serve them
        // all. A table name other than the first two gives the reseller screen.
        std::unique_ptr<GenListForm> screen;
        if (table == QLatin1String("AdminCompany"))
            screen = std::make_unique<UiGenCompany>();
        else if (table == QLatin1String("AdminUser"))
            screen = std::make_unique<UiGenUser>();
        else
            screen = std::make_unique<UiGenReseller>();
        // The list title depends on the parent alone, while the form title also needs the object
        // id to choose between adding and changing.
        QTEST(waitForTask(screen->genListGetTitle(parentId, QString())), "list");
        QTEST(waitForTask(screen->genFormGetTitle(objectId, parentId, QString())), "form");
    }

    // Dutch counts 0 as many, French as one; the English as written keeps "0 second ago".
    void pluralOfCounts_data() {
        // Zero is the telling case: "0 seconden" in Dutch, but "0 seconde" in French. The row with
        // 61 seconds rounds down to one minute and so checks the singular of another unit.
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nl 0") << "nl" << qint64(0) << "0 seconden geleden";
        QTest::newRow("nl 1") << "nl" << qint64(1) << "1 seconde geleden";
        QTest::newRow("nl 61") << "nl" << qint64(61) << "1 minuut geleden";
        QTest::newRow("fr 0") << "fr" << qint64(0) << "il y a 0 seconde";
        QTest::newRow("fr 2") << "fr" << qint64(2) << "il y a 2 secondes";
        QTest::newRow("en 0") << "en" << qint64(0) << "0 second ago";
        QTest::newRow("en 1") << "en" << qint64(1) << "1 second ago";
    }
    void pluralOfCounts() {
        QFETCH(QString, language);
        QFETCH(qint64, seconds);
        QVERIFY(Language::install(language));
        // The clock is fixed at the same moment from which the seconds are taken off, so the
        // difference is exact however slowly the test runs. cleanup() sets the clock free again.
        const DateTime now = DateTime::currentDateTime();
        Clock::setFixed(now);
        QTEST(ConvertDateTime::elapsedTime(now.addSecs(-seconds)), "text");
    }

    // French sets a no-break space before a colon, also where a label and its value are joined.
    void frenchColonInJoinedTexts() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        // The entry is never saved; its text is built directly from the object. Start and last
        // update are set to the same moment, so no time lies between them.
        Synchronization entry = SynchronizationLDAO::newImport();
        entry.start = DateTime::currentDateTime();
        entry.lastUpdate = entry.start;
        const QStringList lines = SynchronizationLDAO::getListText(entry, false);
        QCOMPARE(lines.first(), QStringLiteral("importation"));
        // Only the start of the line and the part from the no-break space on are checked here. If
        // either is missing, the failure message prints all the lines joined by a bar.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Tables")) &&
                     lines.at(1).contains(QStringLiteral("\u00a0: 0")),
                 qPrintable(lines.join(u'|')));
        // The same entry gives an English line after the switch, with a plain space before the
        // colon, so the wording is chosen when getListText() is called and not kept in the entry.
        QVERIFY(Language::install(QStringLiteral("en")));
        QCOMPARE(SynchronizationLDAO::getListText(entry, false).at(1), QStringLiteral("Tables : 0"));
    }

    // A sentence with a value filled in is logged in English with the value kept.
    void filledSentenceLoggedInEnglish() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        // The value itself contains "%2", which looks like a placeholder. The single arg() call
        // replaces %1 and leaves the inserted text alone, so "disk %2 full" must come out
        // unchanged.
        const QString shown =
            TS::l(QStringLiteral("Cannot open database: %1")).arg(QStringLiteral("disk %2 full"));
        QCOMPARE(shown, QStringLiteral("Impossible d'ouvrir la base de données\u00a0: disk %2 full"));
        LogCapture capture;
        // The French sentence stands behind a prefix and has a value filled in, so it equals no
        // catalogue text as a whole. The log still has to recognise the sentence, put the English
        // one in its place and carry the value over.
        LogService::error(QStringLiteral("Sign-in: ") + shown);
        QVERIFY2(capture.contains(QStringLiteral("Sign-in: Cannot open database: disk %2 full")),
                 qPrintable(capture.lines().join(u'\n')));
    }

    // Imports and exports run on workers: their texts (the journal's) stay in English.
    void workerStaysEnglish() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        QString onWorker;
        // The lambda writes to a local variable by reference, so the test has to wait for the
        // thread to end before it reads the result or returns.
        QThread *worker =
            QThread::create([&onWorker] { onWorker = TS::l(QStringLiteral("Nothing to export.")); });
        worker->start();
        // Waits ten seconds at most. If that is not enough, QVERIFY returns before the delete
        // below, as a QThread must not be destroyed while it is still running.
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(onWorker, QStringLiteral("Nothing to export."));
        // The same text looked up on the test's own thread does come out in French. This proves
        // that a translation exists, so the English above is due to the thread and not to a gap in
        // the catalogue.
        QCOMPARE(TS::l(QStringLiteral("Nothing to export.")), QStringLiteral("Rien à exporter."));
    }

    // A message shown translated is logged as written in the code; a value inside it is kept.
    void logStaysEnglish() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        // Two translated sentences stand around a name that has no translation. The log must turn
        // both back within one message and leave the name between them as it is.
        const QString shown =
            TS::l(QStringLiteral("Cannot connect to server.\nCheck your internet connection.")) +
            QStringLiteral(" Brabant Software ") + TS::l(QStringLiteral("Nothing to export."));
        QVERIFY(shown.startsWith(QStringLiteral("Impossible de se connecter")));
        LogCapture capture;
        LogService::error(shown);
        QVERIFY2(capture.contains(QStringLiteral("Cannot connect to server.\nCheck your internet connection. "
                                                 "Brabant Software Nothing to export.")),
                 qPrintable(capture.lines().join(u'\n')));
        // The English text could be logged next to the French one, so the absence of the French
        // opening is checked separately.
        QVERIFY(!capture.contains(QStringLiteral("Impossible")));
    }

    // A failure met on the window's thread is shown translated and kept in the journal in English.
    void journalStaysEnglish() {
        TempStore temp;
        QVERIFY(Language::install(QStringLiteral("nl")));
        Synchronization entry = SynchronizationLDAO::newImport();
        entry.errorMessage = TS::l(QStringLiteral("The proxy server asks for a user name and password."));
        // The entry in memory holds the Dutch message before the save, so the English one read
        // back below cannot come from the lookup having failed.
        QCOMPARE(entry.errorMessage,
                 QStringLiteral("De proxyserver vraagt om een gebruikersnaam en wachtwoord."));
        SynchronizationLDAO::saveSync(temp.store(), entry);
        const std::optional<Synchronization> stored = SynchronizationLDAO::getSync(entry.id);
        // The optional is checked before it is dereferenced, so a run that was not stored fails
        // the test here instead of ending the program.
        QVERIFY(stored);
        QCOMPARE(stored->errorMessage, QStringLiteral("The proxy server asks for a user name and password."));
    }

    // Case, country and encoding are disregarded: "fr_FR.UTF-8" gives "fr" and "NL" gives "nl".
    // The language part must match as a whole, so "french" is not cut down to "fr". A language
    // without a catalogue, such as "de", gives an empty text.
    void languageCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << "fr"
                            << "fr";
        QTest::newRow("upper case") << "NL"
                                    << "nl";
        QTest::newRow("locale") << "nl_BE"
                                << "nl";
        QTest::newRow("locale with encoding") << "fr_FR.UTF-8"
                                              << "fr";
        QTest::newRow("tag") << "fr-CA"
                             << "fr";
        QTest::newRow("English") << "en_GB"
                                 << "en";
        QTest::newRow("not translated") << "de"
                                        << "";
        QTest::newRow("C locale") << "C"
                                  << "";
        QTest::newRow("word") << "french"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void languageCodes() {
        QFETCH(QString, code);
        QTEST(Language::parse(code), "language");
        // Ties the two functions together: install() must accept exactly those codes for which
        // parse() finds a language, so it returns false for "de", "C" and an empty code. Rows that
        // do install a language are undone by cleanup().
        QCOMPARE(Language::install(code), !Language::parse(code).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
