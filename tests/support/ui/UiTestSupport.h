#pragma once

#include "controls/Button.h"
#include "form/ControlsColumn.h"
#include "generator/GenListForm.h"
#include "shell/GenFormPage.h"
#include "shell/MainPage.h"
#include "shell/MessageDialog.h"
#include "shell/Navigator.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDate>
#include <QImage>
#include <QtTest>
#include <chrono>
#include <functional>
#include <optional>

class CloudServerProcess;
class GenCardWidget;
class GenListPage;
class QAbstractScrollArea;
class QCalendarWidget;
class QComboBox;
class QLineEdit;

// A screen definition whose controls, properties and answers a test sets.
class ScriptedForm : public GenListForm {
public:
    explicit ScriptedForm(const QString &name) : GenListForm(name) {}

    std::function<GenControls()> makeControls;
    int getControlsCalls = 0;
    int saveCalls = 0;
    qint64 saveAnswer = 0;
    qint64 deleteAnswer = 0;
    QString failure;

    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        ++getControlsCalls;
        co_return makeControls ? makeControls() : GenControls{};
    }
    int saveDelayMs = 0; // a cloud that takes its time
    QCoro::Task<GenResult> genFormSave(GenControls, qint64, qint64) override {
        ++saveCalls;
        if (saveDelayMs > 0) {
            auto waiting = QCoro::sleepFor(std::chrono::milliseconds(saveDelayMs));
            co_await waiting;
        }
        co_return GenResult{saveAnswer, saveAnswer == 0 ? failure : QString()};
    }
    QCoro::Task<GenResult> genFormDelete(qint64) override {
        co_return GenResult{deleteAnswer, deleteAnswer == 0 ? failure : QString()};
    }
};

namespace uitest {

// Finding and driving the views of a laid-out form, as a user would: by field name, clicks in the
// middle of a widget, keys typed into the focused editor. Each answers false (or null) when the
// thing it looks for is not on screen, so a test can QVERIFY it.

// The view of a control by field name, in the top form or any widget holding a controls column.
QWidget *viewOf(QWidget *root, const QString &fieldName);
// The widget that edits a field: the line or text editor of a text field, the box of a check
// box or switch, the view itself for the other kinds; null when the field is not shown.
QWidget *fieldEditor(QWidget *root, const QString &fieldName);
QLineEdit *lineEditor(QWidget *root, const QString &fieldName);
// Input goes through the top-level window at a point, as the platform delivers a person's: the
// window finds the widget under the pointer, the press moves the focus, the release goes to the
// widget that took the press, and keys go to the window's focus widget through its shortcuts.

// Scrolls every scroll area around the widget so that the whole widget is in view, innermost
// first, as a person scrolls to what they want to click.
void scrollIntoView(QWidget *widget);
// A left click at `at` (the middle when absent) of the widget once it is shown, scrolled into view
// as a person would; false when it is null, stays hidden, or another widget covers that point.
bool click(QWidget *widget, std::optional<QPoint> at = std::nullopt);
// The same with two clicks in quick succession.
bool doubleClick(QWidget *widget, std::optional<QPoint> at = std::nullopt);
// Types the text into whatever has the keyboard focus, key by key.
void typeText(QWidget *anyInWindow, const QString &text);
// One key press and release, to the window that has the focus.
void pressKey(QWidget *anyInWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the field's editor and types the text into it; false when there is no editor to click.
bool typeInto(QWidget *root, const QString &fieldName, const QString &text);
// Empties a line editor as a person does: click, select all, delete.
bool clearField(QWidget *root, const QString &fieldName);
// Signs in on the login form as a user does: replaces the user name, types the password and clicks
// the sign-in button; false when one of them is not on the form.
bool signIn(GenFormPage *login, const QString &userName, const QString &password);
// What a window test against the reference cloud starts with: the store in `dataDirectory`,
// orvane-cloud seeded with `seed` companies on a loopback port, the session pointed at it and the
// screens registered. Answers the reason when the cloud does not come up, else "".
QString startCloud(std::unique_ptr<CloudServerProcess> &server, const QString &dataDirectory, int seed);
// A new window of that size on the login screen, shown: its login form, null when the form does
// not come.
GenFormPage *openLogin(std::unique_ptr<MainPage> &window, QSize size);
// A new window of that size signed in through its login screen as the cloud's administrator, on
// the first screen: the reseller list, with at least `minimumCards` cards; false when a step failed.
bool signInAsAdministrator(std::unique_ptr<MainPage> &window, CloudServerProcess &server, QSize size,
                           int minimumCards = 1);
// Without a cloud: this thread's store in that directory, every screen registered and the
// product administrator as the signed-in user (SessionService::setCurrentUser(std::nullopt) ends it).
void signInLocally(const QString &dataDirectory);
// A new window of that size on "/", shown and active (Xvfb has no window manager that would
// activate it); false when it does not become active.
bool showActiveWindow(std::unique_ptr<MainPage> &window, QSize size);
// Opens the list of all records of that table on top of the window.
void pushList(MainPage &window, const QString &tableName);
// From the first reseller's card of the list on top to that reseller's companies, with their cards.
bool openFirstResellersCompanies(MainPage &window);
// What such a test ends with: the window closed, the workers finished, a pending export retry
// dropped and the session signed out; false when a worker did not finish.
bool endSession(std::unique_ptr<MainPage> &window);
// Picks the entry with that text in an open or closed drop-down list, as a click in its popup
// would; false when no entry has that text.
bool pickDropdownItem(QComboBox *dropdown, const QString &text);
// Picks a date in a calendar, as a click on the day would; false when the date is out of range.
bool pickDate(QCalendarWidget *calendar, QDate date);
// Scrolls a list or form to its end (which is where a list asks for its next page).
void scrollToEnd(QAbstractScrollArea *area);
// The texts of the titles of the cards below root (views named "cardTitle"), top to bottom.
QStringList cardTitles(QWidget *root);
// The top page when it is a list, else null.
GenListPage *topList(MainPage &window);
// Waits until the top page is the list of that table, shown, loaded and with at least
// `minimumCards` cards (a list of the sign-in's background import fills as the records arrive).
bool waitForList(MainPage &window, const QString &tableName, int minimumCards = 1);
// The first card of the list on top, null when there is none.
GenCardWidget *firstCard(MainPage &window);
// Clicks the card and waits for the form it opens: that form, null when none comes.
GenFormPage *openCard(MainPage &window, GenCardWidget *card);
// The button of a card whose name starts with `prefix` ("btnUser" on a company's card: its users).
Button *cardButton(GenCardWidget *card, const QString &prefix);
// What the widget shows, at device pixel ratio 1.
QImage grabImage(QWidget *widget);
// The colour of one pixel of what the widget shows.
QColor pixelAt(QWidget *widget, QPoint point);

inline GenFormPage *topForm(MainPage &window) {
    return qobject_cast<GenFormPage *>(window.navigator()->top());
}

// Waits until the top page is a form whose controls are laid out.
inline bool waitForForm(MainPage &window) {
    return QTest::qWaitFor([&window] {
        GenFormPage *page = topForm(window);
        return page && !page->isLoading() && page->column() && !page->isBuildPending();
    });
}

inline MessageDialog *waitForDialog(QWidget *parent) {
    MessageDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        dialog = parent->findChild<MessageDialog *>();
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// Opens a form of the given definition in a shown window, on top of an empty page.
inline void pushForm(MainPage &window, const QString &tableName, qint64 objectId = 0) {
    GenFormArguments arguments;
    arguments.objectId = objectId;
    arguments.title = QStringLiteral("Title");
    arguments.tableName = tableName;
    window.navigator()->push({kRouteGenForm, arguments});
}

inline GenFormArguments formArguments(const QString &tableName, qint64 objectId = 0) {
    GenFormArguments arguments;
    arguments.objectId = objectId;
    arguments.title = QStringLiteral("Title");
    arguments.tableName = tableName;
    return arguments;
}

} // namespace uitest
