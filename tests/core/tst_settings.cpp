/*
 * Checks that settings are read back as stored, or as a default when nothing is stored. Settings
 * finds the default and the label by key, while SettingsService takes the default from the caller
 * and lets its kind decide which value of the record is read. Each test opens its own TempStore
 * first, and the record counts at the end rely on it starting empty.
 */
#include "TempStore.h"
#include "base/TaskWait.h"
#include "local/Settings.h"
#include "local/SettingsService.h"

#include <QCoro/QCoroTask>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void registryDefaultsAndStoredValues() {
        TempStore temp;
        QCOMPARE(Settings::get(QStringLiteral("synchronize_import_automatic")), QVariant(9));
        SettingsService::saveSettingSync(QStringLiteral("synchronize_import_automatic"), 1);
        QCOMPARE(Settings::get(QStringLiteral("synchronize_import_automatic")).toInt(), 1);
        QCOMPARE(Settings::get(QStringLiteral("FORMAT_DATE")), QVariant(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(Settings::get(QStringLiteral("Log_peppol_header")), QVariant(false));
        QVERIFY(!Settings::getSetting(QStringLiteral("log_peppol_header"))); // keys keep their case
        QCOMPARE(Settings::getSetting(QStringLiteral("synchronize_frequency"))->label,
                 QStringLiteral("Frequency of the automatic synchronization"));
        QCOMPARE(waitForTask(Settings::save(QStringLiteral("synchronize_frequency"), 5)), QString());
        QCOMPARE(Settings::get(QStringLiteral("synchronize_frequency")).toInt(), 5);
        // Reading FORMAT_DATE and Log_peppol_header above gave defaults without storing them, so
        // just the two saved keys have records.
        QCOMPARE(temp.store().collection<Setting>().count(), 2); // saved twice: one record per key
    }

    // Qt Test runs this before failures(), then runs failures() once per row.
    void failures_data() {
        QTest::addColumn<int>("operation"); // 0 get, 1 save, 2 read with an odd default
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key") << 0 << QStringLiteral("nope") << QVariant()
                                     << QStringLiteral("Setting 'nope' not found");
        QTest::newRow("text value") << 1 << QStringLiteral("k") << QVariant(QStringLiteral("abc"))
                                    << QStringLiteral("type of abc not supported");
        QTest::newRow("real value") << 1 << QStringLiteral("k") << QVariant(1.5)
                                    << QStringLiteral("type of 1.5 not supported");
        QTest::newRow("real default") << 2 << QStringLiteral("k") << QVariant(1.5)
                                      << QStringLiteral("getSetting(k, 1.5): defaultValue is not null or "
                                                        "DateTime while it's not int, string or bool");
    }
    void failures() {
        QFETCH(int, operation);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        TempStore temp;
        try {
            if (operation == 0)
                Settings::get(key);
            else if (operation == 1)
                SettingsService::saveSettingSync(key, value);
            else
                SettingsService::getSettingSync(key, value);
            // Reached only when the call returned normally, so a missing exception counts as a
            // failed test.
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), message);
        }
        // A refused value must be rejected before a record for its key is written.
        QCOMPARE(temp.store().collection<Setting>().count(), 0);
    }

    // One record holds separate values per type. After saving 42, a default of true finds no
    // boolean and is returned itself, while a default of 0 reads 42.
    void slotsFollowTheKindOfTheDefault() {
        TempStore temp;
        const QString key = QStringLiteral("mixed");
        SettingsService::saveSettingSync(key, 42);
        QCOMPARE(SettingsService::getSettingSync(key, true), QVariant(true)); // boolean slot empty
        QCOMPARE(SettingsService::getSettingSync(key, 0).toLongLong(), 42);
        SettingsService::saveSettingSync(key, false);
        QCOMPARE(SettingsService::getSettingSync(key, true), QVariant(false));
        QCOMPARE(SettingsService::getSettingSync(key, 0).toLongLong(), 42); // other slots stay

        // The last digit is one microsecond, so a store that kept milliseconds would fail the
        // comparison.
        const DateTime when = DateTime::fromIsoString(u"2024-05-01T10:00:00.000001Z");
        SettingsService::saveSettingSync(key, QVariant::fromValue(when));
        // An invalid QVariant as default selects the date-time slot; it is also what comes back
        // when that slot is empty.
        QCOMPARE(SettingsService::getSettingSync(key, QVariant()).value<DateTime>(), when);
        SettingsService::saveSettingSync(key, QVariant()); // absent empties the date-time slot
        QVERIFY(!SettingsService::getSettingSync(key, QVariant()).isValid());
        QCOMPARE(SettingsService::getSettingSync(QStringLiteral("text"), QStringLiteral("dflt")).toString(),
                 QStringLiteral("dflt"));
    }
};

// Supplies a main() with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
