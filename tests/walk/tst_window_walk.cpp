#include "CloudServerProcess.h"
#include "UiTestSupport.h"
#include "XInput.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "screens/UiGenCompany.h"
#include "shell/GenListPage.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// What a new administrator does on a first day, with a real mouse and keyboard on a real X server
// (Xvfb, the xcb platform): sign in with Enter, open a reseller's companies, click a company open,
// edit and save it, the side menu, the synchronization screen and "Import now" after a change made
// in the cloud, the users, the log, the new-customer form, the phone layout, sign out. Each step
// leaves a picture of the screen in $ORVANE_WALK_SCREENSHOTS (else the test's build directory).
class TestWindowWalk : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<CloudServerProcess> m_server;
    std::unique_ptr<MainPage> m_window;
    std::unique_ptr<XInput> m_input;
    QDir m_shots;
    // Every top-level widget that was shown: the window, dialogs and pop-ups only.
    QStringList m_strayWindows;

    Page *top() const { return m_window->navigator()->top(); }
    GenListPage *topList() const { return qobject_cast<GenListPage *>(top()); }

    bool listShown(const QString &table) { return uitest::waitForList(*m_window, table, 0); }

    // The screen as the X server shows it: the window with whatever lies over it.
    void shoot(const QString &name) {
        // Laid out and painted now, so that the X server holds the page that is on top.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        m_window->repaint();
        const QRect frame = m_window->frameGeometry();
        const QPixmap shot =
            m_window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QVERIFY2(shot.save(m_shots.filePath(name + QStringLiteral(".png"))), qPrintable(name));
    }

    SideMenu *openSideMenu() {
        Page *page = top();
        if (!page || !page->titleBar() ||
            !m_input->click(page->titleBar()->action(QStringLiteral("menuIcon"))))
            return nullptr;
        auto *menu = page->findChild<SideMenu *>();
        return menu && QTest::qWaitFor([menu] { return menu->isVisible() && menu->isLoaded(); }) ? menu
                                                                                                 : nullptr;
    }

    bool openSideMenuEntry(const QString &title) {
        SideMenu *menu = openSideMenu();
        return menu && m_input->click(menu->entry(title));
    }

    bool back() {
        Page *page = top();
        return page && page->titleBar() &&
               m_input->click(page->titleBar()->action(QStringLiteral("backArrow"))) &&
               QTest::qWaitFor([&] { return top() != page; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() && widget != m_window.get() &&
            !qobject_cast<QDialog *>(widget) && !(widget->windowFlags() & Qt::Popup) &&
            widget->windowType() != Qt::ToolTip)
            m_strayWindows << QString::fromLatin1(widget->metaObject()->className());
        return QObject::eventFilter(watched, event);
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server and the xcb platform (run through xvfb-run)");
        m_input = std::make_unique<XInput>();
        QVERIFY2(m_input->isOpen(), "the X server has no XTest extension");
        QVERIFY(m_dataDir.isValid());
        const QString failure = uitest::startCloud(m_server, m_dataDir.path(), 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString shots = qEnvironmentVariable("ORVANE_WALK_SCREENSHOTS",
                                                   QStringLiteral(ORVANE_BINARY_DIR "/walk-screenshots"));
        QVERIFY(QDir().mkpath(shots));
        m_shots = QDir(shots);
        qApp->installEventFilter(this);
    }
    void cleanupTestCase() {
        qApp->removeEventFilter(this);
        if (m_window)
            QVERIFY(uitest::endSession(m_window));
    }

    void aFirstDay() {
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/login")});
        m_window->resize(1100, 780);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *login = uitest::topForm(*m_window);

        // Signed in with Enter in the password field.
        QVERIFY(m_input->click(uitest::fieldEditor(login, QStringLiteral("userName"))));
        m_input->key("a", true);
        m_input->type(m_server->adminLogin());
        QVERIFY(m_input->click(uitest::fieldEditor(login, QStringLiteral("password"))));
        m_input->type(m_server->adminPassword());
        shoot(QStringLiteral("login"));
        m_input->key("Return");
        QVERIFY(listShown(QStringLiteral("AdminReseller")));
        QTRY_VERIFY(!topList()->list()->cardViews().isEmpty());
        shoot(QStringLiteral("reseller-list"));

        // A reseller's companies, from the button on its card.
        GenCardWidget *reseller = topList()->list()->cardViews().first();
        Button *companies = nullptr;
        for (Button *button : reseller->findChildren<Button *>())
            if (button->name().startsWith(QLatin1String("btnCompany")))
                companies = button;
        QVERIFY(m_input->click(companies));
        QVERIFY(listShown(QStringLiteral("AdminCompany")));
        QTRY_VERIFY(topList()->list()->cardViews().size() > 3);
        GenListPage *companyList = topList();
        shoot(QStringLiteral("company-list"));

        // A click on the card's title opens the company.
        GenCardWidget *card = companyList->list()->cardViews().at(1);
        const qint64 sqlId = card->cardId();
        QLabel *title = card->findChildren<QLabel *>().value(0);
        QVERIFY(title);
        QVERIFY(m_input->click(title, QPoint(12, title->height() / 2)));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        QCOMPARE(form->arguments()->objectId, sqlId);
        shoot(QStringLiteral("company-form"));

        // Edited and saved with Ctrl+S; the change reaches the cloud.
        QVERIFY(m_input->click(uitest::fieldEditor(form, QStringLiteral("phone"))));
        m_input->key("a", true);
        m_input->type(QStringLiteral("+32 2 555 77 01"));
        m_input->key("s", true);
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<Page *>(companyList), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server->record(QStringLiteral("admincompany"), sqlId).value(QStringLiteral("phone")).toString(),
            QStringLiteral("+32 2 555 77 01"), 20000);

        // Escape goes back to the resellers; the side menu opens from there.
        QVERIFY(listShown(QStringLiteral("AdminCompany")));
        m_input->key("Escape");
        QVERIFY(listShown(QStringLiteral("AdminReseller")));
        SideMenu *menu = openSideMenu();
        QVERIFY(menu);
        shoot(QStringLiteral("side-menu"));
        m_input->key("Escape");
        QTRY_VERIFY(!menu->isVisible());

        // A change made in the cloud arrives with "Import now".
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(m_server->renameCompanies(QStringLiteral("Walk ")));
        QVERIFY(openSideMenuEntry(QStringLiteral("Synchronization")));
        QVERIFY(listShown(QStringLiteral("Synchronization")));
        QVERIFY(m_input->click(topList()->findChild<Button *>(QStringLiteral("importNow"))));
        QTRY_VERIFY_WITH_TIMEOUT(UiGenCompany::findRecord(sqlId)->name.startsWith(QLatin1String("Walk ")),
                                 30000);
        QVERIFY(BackgroundWorker::waitForAll());
        // The screen's timer brings the run to its end in the list.
        const auto newestStatus = [this] {
            const QList<GenCardWidget *> cards = topList()->list()->cardViews();
            QStringList texts;
            for (const QLabel *text :
                 cards.isEmpty() ? QList<QLabel *>() : cards.first()->findChildren<QLabel *>())
                texts << text->text();
            return texts.contains(QStringLiteral("succeeded"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(newestStatus(), 10000);
        shoot(QStringLiteral("synchronization"));
        QVERIFY(back());

        QVERIFY(openSideMenuEntry(QStringLiteral("Users")));
        QVERIFY(listShown(QStringLiteral("AdminUser")));
        QTRY_VERIFY(!topList()->list()->cardViews().isEmpty());
        shoot(QStringLiteral("user-list"));
        QVERIFY(back());

        QVERIFY(openSideMenuEntry(QStringLiteral("Log files")));
        QVERIFY(listShown(QStringLiteral("AdminLog")));
        shoot(QStringLiteral("log-list"));
        QVERIFY(back());

        QVERIFY(openSideMenuEntry(QStringLiteral("Add company, user and database")));
        QVERIFY(uitest::waitForForm(*m_window));
        QCOMPARE(uitest::topForm(*m_window)->arguments()->tableName,
                 QStringLiteral("AddCompanyUserDatabase"));
        shoot(QStringLiteral("new-customer-form"));
        m_input->key("Escape");
        QVERIFY(listShown(QStringLiteral("AdminReseller")));

        // The phone layout: a tap on a card is the only way in.
        m_window->resize(400, 760);
        QVERIFY(m_input->click(topList()->list()->cardViews().first()->findChild<Button *>()));
        QVERIFY(listShown(QStringLiteral("AdminCompany")));
        QTRY_VERIFY(!topList()->list()->cardViews().isEmpty());
        card = topList()->list()->cardViews().first();
        QVERIFY(m_input->click(card, QPoint(card->width() / 2, 12)));
        QVERIFY(uitest::waitForForm(*m_window));
        QCOMPARE(uitest::topForm(*m_window)->arguments()->objectId, card->cardId());
        shoot(QStringLiteral("phone-company-form"));
        QVERIFY(back());
        QVERIFY(back());
        m_window->resize(1100, 780);

        // Signed out: the login form again.
        QVERIFY(BackgroundWorker::waitForAll());
        menu = openSideMenu();
        QVERIFY(menu);
        QVERIFY(m_input->click(menu->findChild<Button *>(QStringLiteral("sign_out"))));
        QTRY_VERIFY_WITH_TIMEOUT(uitest::topForm(*m_window) &&
                                     uitest::topForm(*m_window)->arguments()->tableName ==
                                         QLatin1String("Login"),
                                 10000);
        QCOMPARE(m_window->navigator()->pages().size(), 1);
        QVERIFY(uitest::waitForForm(*m_window));
        QCOMPARE(uitest::lineEditor(uitest::topForm(*m_window), QStringLiteral("userName"))->text(),
                 m_server->adminLogin());
        shoot(QStringLiteral("signed-out"));

        QVERIFY2(m_strayWindows.isEmpty(), qPrintable(m_strayWindows.join(u' ')));
    }
};

QTEST_MAIN(TestWindowWalk)
#include "tst_window_walk.moc"
