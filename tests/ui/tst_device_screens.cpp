/*
 * Seeds a local store with one company, its devices and databases, and a token and a log entry per
 * database, then drives a main window through them: device list, one device's form, the log behind
 * one of its buttons. Seeding runs once, before the test, and sets the data directory before the
 * first record is put. The ids carry the path: a token joins a device to a database, and a log
 * entry names its token, not its database. The list helpers read the window, so the test must
 * create it first.
 */
#include "UiTestSupport.h"
#include "controls/Button.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminDatabaseToken.h"
#include "model/AdminDevice.h"
#include "model/AdminLog.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The record type picks the collection, so one helper serves companies, devices, databases, tokens
// and logs alike.
template <class R> void store(R record) {
    LocalStoreService::get().collection<R>().put(record);
}
} // namespace

// From a company's devices to one device, and from its database buttons to that database's log.
class TestDeviceScreens : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Declared after the data directory, so it is destroyed first: the window is gone before the
    // temporary directory is removed.
    std::unique_ptr<MainPage> m_window;

    GenListPage *topList() { return uitest::topList(*m_window); }
    bool listLoaded(const QString &table) { return uitest::waitForList(*m_window, table, 0); }

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        LocalStoreService::setDataDirectory(m_dataDir.path());
        AppStart::registerScreens();
        AdminCompany company;
        company.externalIntId = 10;
        company.name = QStringLiteral("Peeters Bakery");
        store(company);
        // Put in with "Till 2" first and under the lower id, so neither insertion order nor id
        // order gives the name order the test expects.
        for (auto [id, name] : {std::pair{21, "Till 2"}, std::pair{22, "Till 1"}}) {
            AdminDevice device;
            device.externalIntId = id;
            device.companyId = 10;
            device.name = QLatin1String(name);
            device.identifier = QStringLiteral("ID-%1").arg(id);
            store(device);
        }
        for (auto [id, name] : {std::pair{31, "Shop"}, std::pair{32, "Accounts"}}) {
            AdminDatabase database;
            database.externalIntId = id;
            database.companyId = 10;
            database.name = QLatin1String(name);
            store(database);
            AdminDatabaseToken token;
            // Token ids are the database id plus 10: 31 gives 41 for Shop, 32 gives 42 for
            // Accounts. Both tokens belong to device 22, "Till 1"; device 21 has none.
            token.externalIntId = id + 10;
            token.deviceId = 22;
            token.databaseId = id;
            store(token);
        }
        for (auto [token, message] :
             {std::pair{41, "ERR:shop sync failed"}, std::pair{42, "ERR:accounts locked"}}) {
            AdminLog log;
            log.source = QStringLiteral("S");
            log.level = 5;
            log.databaseTokenId = token;
            log.message = QLatin1String(message);
            log.created = DateTime::currentDateTime();
            log.modified = log.created;
            store(log);
        }
    }

    void aDevicesDatabaseButtonOpensThatDatabasesLog() {
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Asks for the devices below company 10; the title checked further down takes its name
        // from that record.
        GenListArguments devices;
        devices.tableName = QStringLiteral("AdminDevice");
        devices.parentId = 10;
        devices.parentTableName = QStringLiteral("AdminCompany");
        m_window->navigator()->push({kRouteGenList, devices});
        QVERIFY(listLoaded(QStringLiteral("AdminDevice")));
        GenListPage *list = topList();
        QCOMPARE(list->titleBar()->inputs().title, QStringLiteral("devices of Peeters Bakery"));
        QTRY_COMPARE(uitest::cardTitles(list), (QStringList{"Till 1", "Till 2"}));

        // The first card is "Till 1" after sorting, the device that holds both tokens.
        GenFormPage *form = uitest::openCard(*m_window, uitest::firstCard(*m_window));
        QVERIFY(form);
        QCOMPARE(uitest::lineEditor(form, QStringLiteral("name"))->text(), QStringLiteral("Till 1"));
        QVERIFY(uitest::lineEditor(form, QStringLiteral("identifier"))->isReadOnly());
        // The button names end in the token's id, so 42 is the button for Accounts.
        auto *accounts = form->findChild<Button *>(QStringLiteral("btnLog42"));
        QVERIFY(accounts);
        QVERIFY(form->findChild<Button *>(QStringLiteral("btnStatistics42")));
        QVERIFY(uitest::click(accounts));
        QVERIFY(listLoaded(QStringLiteral("AdminLog")));
        GenListPage *log = topList();
        QCOMPARE(log->titleBar()->inputs().title, QStringLiteral("Logs of Accounts"));
        QTRY_COMPARE(log->list()->cardViews().size(), 1);
        // Only the entry of that database's token, named on the cloud's scale.
        QVERIFY(uitest::cardTitles(log).first().endsWith(QStringLiteral(" server exception")));
        // Gathers the text of every label in the card, so the check does not depend on where the
        // message stands.
        QStringList shown;
        for (const QLabel *label : log->list()->cardViews().first()->findChildren<QLabel *>())
            shown << label->text();
        QVERIFY(shown.contains(QStringLiteral("ERR:accounts locked")));
    }
};

QTEST_MAIN(TestDeviceScreens)
#include "tst_device_screens.moc"
