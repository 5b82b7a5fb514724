/*
 * Fills in the controls of a new reseller form, saves them through the screen object and compares
 * the outcome with the local store and the cloud's record. One signed-in session and one screen
 * are made before the first test and shared by the whole class, so what one test stores is still
 * there for the next. That is why the refusal tests compare a count taken before the save with one
 * taken after it, not with a fixed number. Between tests, cleanup waits for the session to settle.
 */
#include "FormControls.h"
#include "SignedInSession.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/UiGenReseller.h"

#include <QJsonObject>
#include <QTest>

using formtest::set;

// The reseller screen against the reference cloud: what it refuses, and the reseller id a new
// reseller gets, which its companies, servers and users are filed under.
class TestResellerScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInSession> m_session;
    std::shared_ptr<UiGenReseller> m_screen;

    GenControls newResellerForm(const QString &name) {
        GenControls c = waitForTask(m_screen->genFormGetControls(0, 0, QString()));
        set(c, QStringLiteral("name"), name);
        set(c, QStringLiteral("email"), QStringLiteral("office@%1.example").arg(name.toLower()));
        set(c, QStringLiteral("language"), QStringLiteral("fr"));
        return c;
    }

private slots:
    void initTestCase() {
        m_session = std::make_unique<SignedInSession>(3);
        // A failed sign-in ends initTestCase here, and Qt Test then runs none of the test
        // functions, so they can use m_session and m_screen without a check.
        QVERIFY2(m_session->failure().isEmpty(), qPrintable(m_session->failure()));
        m_screen = std::make_shared<UiGenReseller>();
        GenListForm::registerForm(m_screen);
    }
    void cleanup() { QVERIFY(SignedInSession::settle()); }
    void cleanupTestCase() {
        m_session.reset();
        GenListForm::clearRegisteredAll();
    }

    void saveRefuses_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "name"
                                 << "Name is required";
        QTest::newRow("no email") << "email"
                                  << "Email is required";
        QTest::newRow("no language") << "language"
                                     << "Language is required";
    }
    void saveRefuses() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        auto resellers = LocalStoreService::get().collection<AdminReseller>();
        const qint64 before = resellers.count();
        const GenControls c = newResellerForm(QStringLiteral("Refused"));
        set(c, field, QString());
        QCOMPARE(waitForTask(m_screen->genFormSave(c, 0, 0)), GenResult::failed(message));
        QCOMPARE(resellers.count(), before);
    }

    // A form that lacks a field the screen reads back is its fault: said, and nothing is stored
    // (the field is never saved empty).
    void aFormWithoutAFieldIsRefused() {
        auto resellers = LocalStoreService::get().collection<AdminReseller>();
        const qint64 before = resellers.count();
        GenControls c = newResellerForm(QStringLiteral("Lacking"));
        // The index is an optional: if the form had no phone control, the test would end at the
        // QVERIFY, before the index is used.
        const std::optional<qsizetype> phone = Field::getControlIndex(c, QStringLiteral("phone"));
        QVERIFY(phone);
        c.removeAt(*phone);
        QCOMPARE(waitForTask(m_screen->genFormSave(c, 0, 0)),
                 GenResult::failed("the form has no field phone"));
        QCOMPARE(resellers.count(), before);
    }

    // A new reseller's own SQL id is its reseller id, here and in the cloud.
    void aNewResellerIsItsOwnReseller() {
        const GenResult saved =
            waitForTask(m_screen->genFormSave(newResellerForm(QStringLiteral("Nordlicht")), 0, 0));
        const qint64 sqlId = saved.id;
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        const AdminReseller stored = *LocalStoreService::get()
                                          .collection<AdminReseller>()
                                          .query()
                                          .equal("externalIntId", sqlId)
                                          .findFirst();
        QCOMPARE(stored.resellerId, sqlId);
        QCOMPARE(stored.name, QStringLiteral("Nordlicht"));
        QVERIFY(SignedInSession::settle());
        const QJsonObject cloud = m_session->cloud().record(QStringLiteral("adminreseller"), sqlId);
        QCOMPARE(cloud.value(QStringLiteral("name")).toString(), QStringLiteral("Nordlicht"));
        // The macro evaluates its expression anew at each try, so the record is read from the
        // cloud again for up to ten seconds. The name is compared once, while the reseller id may
        // arrive later.
        QTRY_COMPARE_WITH_TIMEOUT(m_session->cloud()
                                      .record(QStringLiteral("adminreseller"), sqlId)
                                      .value(QStringLiteral("reseller_Id"))
                                      .toInteger(),
                                  sqlId, 10000);
    }
};

QTEST_GUILESS_MAIN(TestResellerScreen)
#include "tst_reseller_screen.moc"
