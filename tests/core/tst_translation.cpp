#include "LogCapture.h"
#include "TempStore.h"
#include "base/Language.h"
#include "base/TS.h"
#include "base/TaskWait.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "model/AdminReseller.h"
#include "screens/UiGenCompany.h"

#include <QTest>
#include <QThread>

// TS::l with the built-in catalogues: what is translated, what falls back to English, and what is
// never translated (a cloud value, a worker's text, the log).
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(Language::install(QStringLiteral("en"))); }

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
        QTEST(TS::l(text), "shown");
    }

    // A record's name is the cloud's: shown as stored, even when it reads like a text of ours.
    void cloudValueUntouched() {
        TempStore temp;
        AdminReseller reseller;
        reseller.externalIntId = 41;
        reseller.name = QStringLiteral("Companies");
        temp.store().collection<AdminReseller>().put(reseller);
        QVERIFY(Language::install(QStringLiteral("fr")));
        UiGenCompany screen;
        QCOMPARE(waitForTask(screen.genListGetTitle(41, QString())), QStringLiteral("sociétés de Companies"));
        QVERIFY(Language::install(QStringLiteral("nl")));
        QCOMPARE(waitForTask(screen.genFormGetTitle(0, 41, QString())),
                 QStringLiteral("nieuw bedrijf van Companies"));
    }

    // Imports and exports run on workers: their texts (the journal's) stay in English.
    void workerStaysEnglish() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        QString onWorker;
        QThread *worker =
            QThread::create([&onWorker] { onWorker = TS::l(QStringLiteral("Nothing to export.")); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(onWorker, QStringLiteral("Nothing to export."));
        QCOMPARE(TS::l(QStringLiteral("Nothing to export.")), QStringLiteral("Rien à exporter."));
    }

    // A message shown translated is logged as written in the code; a value inside it is kept.
    void logStaysEnglish() {
        QVERIFY(Language::install(QStringLiteral("fr")));
        const QString shown =
            TS::l(QStringLiteral("Cannot connect to server.\nCheck your internet connection.")) +
            QStringLiteral(" Brabant Software ") + TS::l(QStringLiteral("Nothing to export."));
        QVERIFY(shown.startsWith(QStringLiteral("Impossible de se connecter")));
        LogCapture capture;
        LogService::error(shown);
        QVERIFY2(capture.contains(QStringLiteral("Cannot connect to server.\nCheck your internet connection. "
                                                 "Brabant Software Nothing to export.")),
                 qPrintable(capture.lines().join(u'\n')));
        QVERIFY(!capture.contains(QStringLiteral("Impossible")));
    }

    // A failure met on the window's thread is shown translated and kept in the journal in English.
    void journalStaysEnglish() {
        TempStore temp;
        QVERIFY(Language::install(QStringLiteral("nl")));
        Synchronization entry = SynchronizationLDAO::newImport();
        entry.errorMessage = TS::l(QStringLiteral("The proxy server asks for a user name and password."));
        QCOMPARE(entry.errorMessage,
                 QStringLiteral("De proxyserver vraagt om een gebruikersnaam en wachtwoord."));
        SynchronizationLDAO::saveSync(temp.store(), entry);
        const std::optional<Synchronization> stored = SynchronizationLDAO::getSync(entry.id);
        QVERIFY(stored);
        QCOMPARE(stored->errorMessage, QStringLiteral("The proxy server asks for a user name and password."));
    }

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
        QCOMPARE(Language::install(code), !Language::parse(code).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
