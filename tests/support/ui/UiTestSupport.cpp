/*
 * Drives a window with mouse and key events and sets up and ends the session a window test runs
 * in. A field name leads through viewOf and fieldEditor to a widget; clickPoint scrolls to that
 * widget and checks that the point is reachable before a mouse event goes to the window. Keys
 * carry no target of their own but go to the window with the focus, so typeInto and clearField
 * click first. startCloud or signInLocally sets the store directory and registers the screens
 * before a window is opened, and endSession undoes the session after it.
 */
#include "UiTestSupport.h"

#include "CloudServerProcess.h"
#include "base/TaskWait.h"
#include "screens/UiGenCompany.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include "controls/ControlView.h"
#include "form/ControlsColumn.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "shell/GenListPage.h"

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace uitest {

// Looks through the controls columns at and below root and answers the first view found, so when
// two columns hold the same field name, root's own column wins, then the order of findChildren.
QWidget *viewOf(QWidget *root, const QString &fieldName) {
    if (!root)
        return nullptr;
    // findChildren answers descendants and leaves out root itself, which is why a root that is a
    // column is put in front by hand.
    QList<ControlsColumn *> columns = root->findChildren<ControlsColumn *>();
    if (auto *self = qobject_cast<ControlsColumn *>(root))
        columns.prepend(self);
    for (ControlsColumn *column : columns) {
        if (QWidget *view = column->viewFor(fieldName))
            return view;
    }
    return nullptr;
}

// A ControlView names the widget that takes its focus; another kind of view is its own editor. A
// field that is not found passes through the cast as null.
QWidget *fieldEditor(QWidget *root, const QString &fieldName) {
    QWidget *view = viewOf(root, fieldName);
    if (auto *control = qobject_cast<ControlView *>(view))
        return control->focusTarget();
    return view;
}

// Null also when the field is there but its editor is something else, such as a check box.
QLineEdit *lineEditor(QWidget *root, const QString &fieldName) {
    return qobject_cast<QLineEdit *>(fieldEditor(root, fieldName));
}

namespace {
// The window that a person's keys reach: the one with the focus, else the widget's own.
QWindow *keyWindow(QWidget *anyInWindow) {
    // A popup or dialog that took the focus gets the keys, even when the caller named a widget of
    // another window. The fallback serves a display where no window has the focus.
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    return anyInWindow ? anyInWindow->window()->windowHandle() : nullptr;
}

// Where in its window a click at `at` of the widget lands, once the widget can be clicked there.
std::optional<QPoint> clickPoint(QWidget *widget, std::optional<QPoint> at) {
    // A widget added to a shown window appears with the next turn of the event loop.
    const QPointer<QWidget> shown(widget);
    // The wait runs the event loop, which may delete the widget. The QPointer turns null then,
    // which ends the wait early, and the last test keeps a deleted widget from being used below. A
    // null widget leaves here as well.
    if (!shown || !QTest::qWaitFor([shown] { return !shown || shown->isVisible(); }) || !shown)
        return std::nullopt;
    // Scrolling moves the widget within its window, so it has to come before the point is worked
    // out.
    scrollIntoView(widget);
    QWidget *window = widget->window();
    if (!window->windowHandle())
        return std::nullopt;
    // Window coordinates: a widget of 100 by 40 at (20, 300) has its centre at (49, 19), so the
    // click lands at (69, 319).
    const QPoint point = widget->mapTo(window, at.value_or(widget->rect().center()));
    QWidget *hit = window->childAt(point);
    // A widget that lets clicks through (a text on a card) is clicked where it lies: its holder gets
    // the click, as a person's would.
    const bool reached = hit == widget || widget->isAncestorOf(hit) || (hit && hit->isAncestorOf(widget));
    // A hit on the widget, on something inside it or on its holder counts as reached; a sibling
    // lying on top does not. The rectangle test catches a point that is still outside the window
    // after scrolling.
    if (!window->rect().contains(point) || !reached) {
        qWarning("click: %s at (%d, %d) of its window is covered by %s", qPrintable(widget->objectName()),
                 point.x(), point.y(), hit ? hit->metaObject()->className() : "nothing (outside the window)");
        return std::nullopt;
    }
    return point;
}

// Letters map to one key in either case: 'a' and 'A' both give Key_A. A character outside
// printable ASCII, such as 'é' (233), has no key here and is carried by the text of the event
// alone.
Qt::Key keyOf(QChar c) {
    if (c.unicode() < 128 && c.isPrint())
        return QTest::asciiToKey(char(c.toUpper().unicode()));
    return Qt::Key_unknown;
}
} // namespace

// ensureWidgetVisible would settle for an editor's cursor: the whole widget is wanted.
void scrollIntoView(QWidget *widget) {
    // Each turn maps the widget afresh, so an outer area is scrolled by the position the widget
    // has after the inner ones moved.
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(outer);
        // A widget can be inside a scroll area without being part of its content, as a scroll bar
        // is. Mapping it to the content would have no meaning, as mapTo needs an ancestor.
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        // Content coordinates, with half the size as margin around the centre: a box of 200 by 40
        // at (10, 500) asks for (109, 519) with margins of 100 and 20, which takes in the whole
        // widget.
        const QRect box(widget->mapTo(area->widget(), QPoint()), widget->size());
        area->ensureVisible(box.center().x(), box.center().y(), box.width() / 2, box.height() / 2);
    }
    // Lets the moves and layouts caused by scrolling be handled before a caller maps a point.
    QCoreApplication::processEvents();
}

// Nothing is sent when clickPoint refuses the point, though the areas around the widget may have
// been scrolled by then.
bool click(QWidget *widget, std::optional<QPoint> at) {
    const std::optional<QPoint> point = clickPoint(widget, at);
    if (!point)
        return false;
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, *point);
    return true;
}

bool doubleClick(QWidget *widget, std::optional<QPoint> at) {
    const std::optional<QPoint> point = clickPoint(widget, at);
    if (!point)
        return false;
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, *point);
    return true;
}

// The target window is asked for again at each character, so when a key opens a popup that takes
// the focus, the rest of the text goes there. No Shift is sent: upper and lower case differ in the
// text of the event, not in its key.
void typeText(QWidget *anyInWindow, const QString &text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, keyWindow(anyInWindow), keyOf(c), QString(c), Qt::NoModifier);
}

void pressKey(QWidget *anyInWindow, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(keyWindow(anyInWindow), key, modifiers);
}

// A form whose views are about to be replaced is left to rebuild first, as a person sees only the
// views on screen.
static void settle(QWidget *root) {
    // root may be the page itself or a widget inside it, so the search goes upwards to the nearest
    // form page. Without one there is nothing to wait for.
    QPointer<GenFormPage> page = qobject_cast<GenFormPage *>(root);
    for (QWidget *up = root; up && !page; up = up->parentWidget())
        page = qobject_cast<GenFormPage *>(up);
    // The page may be closed during the wait, hence the QPointer. A timeout is not reported here;
    // the lookup that follows works with whatever views are there.
    if (page)
        (void)QTest::qWaitFor([page] { return !page || !page->isBuildPending(); });
}

// The editor is looked up after settling, since a rebuild replaces the views and would leave an
// earlier pointer dangling. Text already in the field stays; call clearField first to replace it.
bool typeInto(QWidget *root, const QString &fieldName, const QString &text) {
    settle(root);
    QWidget *editor = fieldEditor(root, fieldName);
    if (!click(editor))
        return false;
    typeText(editor, text);
    return true;
}

bool clearField(QWidget *root, const QString &fieldName) {
    settle(root);
    QWidget *editor = fieldEditor(root, fieldName);
    if (!click(editor))
        return false;
    pressKey(editor, Qt::Key_A, Qt::ControlModifier);
    pressKey(editor, Qt::Key_Delete);
    return true;
}

// The steps stop at the first that fails, so a null login ends in clearField before findChild is
// reached. True means that the button was clicked, not that the sign-in succeeded: the caller has
// to wait for the next screen. The password field is not cleared first.
bool signIn(GenFormPage *login, const QString &userName, const QString &password) {
    return clearField(login, QStringLiteral("userName")) &&
           typeInto(login, QStringLiteral("userName"), userName) &&
           typeInto(login, QStringLiteral("password"), password) &&
           click(login->findChild<Button *>(QStringLiteral("login_button")));
}

// The data directory is set before the server and session start. When the cloud does not come up
// the screens stay unregistered.
QString startCloud(std::unique_ptr<CloudServerProcess> &server, const QString &dataDirectory, int seed) {
    LocalStoreService::setDataDirectory(dataDirectory);
    QString failure = CloudServerProcess::startForSession(server, seed);
    if (failure.isEmpty())
        AppStart::registerScreens();
    return failure;
}

// A window already held is destroyed by the assignment, after the new one is built. When null is
// answered the new window stays with the caller.
GenFormPage *openLogin(std::unique_ptr<MainPage> &window, QSize size) {
    window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/login")});
    window->resize(size);
    window->show();
    // Exposed, not active: on an X server without a window manager no window becomes active.
    if (!QTest::qWaitForWindowExposed(window.get()) || !waitForForm(*window))
        return nullptr;
    return topForm(*window);
}

bool signInAsAdministrator(std::unique_ptr<MainPage> &window, CloudServerProcess &server, QSize size,
                           int minimumCards) {
    GenFormPage *login = openLogin(window, size);
    return login && signIn(login, server.adminLogin(), server.adminPassword()) &&
           waitForList(*window, QStringLiteral("AdminReseller"), minimumCards);
}

void signInLocally(const QString &dataDirectory) {
    LocalStoreService::setDataDirectory(dataDirectory);
    AppStart::registerScreens();
    AdminUser administrator;
    administrator.login = QStringLiteral("admin");
    administrator.role = UiGenCompany::kProductAdministrator;
    SessionService::setCurrentUser(administrator);
}

bool showActiveWindow(std::unique_ptr<MainPage> &window, QSize size) {
    window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    window->resize(size);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

// Returns before the cards are there; follow it with waitForList.
void pushList(MainPage &window, const QString &tableName) {
    GenListArguments arguments;
    arguments.tableName = tableName;
    window.navigator()->push({kRouteGenList, arguments});
}

// A missing card or button reaches click as null and gives false. A reseller without companies
// fails too, after the full wait, because one card is asked for.
bool openFirstResellersCompanies(MainPage &window) {
    return click(cardButton(firstCard(window), QStringLiteral("btnCompany"))) &&
           waitForList(window, QStringLiteral("AdminCompany"));
}

// The window goes first, while the services its pages use are still up. The workers' answer is
// kept rather than returned at once, so the retry is dropped and the session signed out even when
// a worker did not finish.
bool endSession(std::unique_ptr<MainPage> &window) {
    window.reset();
    const bool finished = BackgroundWorker::waitForAll();
    LocalStoreExport::cancelPendingRetry();
    waitForTask(SessionService::logout());
    return finished;
}

bool pickDropdownItem(QComboBox *dropdown, const QString &text) {
    if (!dropdown)
        return false;
    // The whole text has to match, case included; among equal entries the first is taken.
    const int index = dropdown->findText(text);
    if (index < 0)
        return false;
    // As a click in the list does: the index changes and the user's choice is signalled.
    dropdown->setCurrentIndex(index);
    // setCurrentIndex signals a change just when the index differs, while this signal also reports
    // picking the entry that is already current.
    emit dropdown->activated(index);
    dropdown->hidePopup();
    return true;
}

bool pickDate(QCalendarWidget *calendar, QDate date) {
    if (!calendar || !date.isValid() || date < calendar->minimumDate() || date > calendar->maximumDate())
        return false;
    calendar->setSelectedDate(date);
    // setSelectedDate does not send the signals of a mouse click, so slots waiting for those are
    // reached by hand.
    emit calendar->clicked(date);
    emit calendar->activated(date);
    return true;
}

void scrollToEnd(QAbstractScrollArea *area) {
    if (!area)
        return;
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
}

QStringList cardTitles(QWidget *root) {
    QList<QLabel *> titles =
        root ? root->findChildren<QLabel *>(QStringLiteral("cardTitle")) : QList<QLabel *>();
    // findChildren follows the object tree, not the screen. The sort is stable, so titles at the
    // same height keep the order found: heights 120, 10, 10 give the second, the third, then the
    // first.
    std::stable_sort(titles.begin(), titles.end(), [root](const QLabel *a, const QLabel *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    QStringList texts;
    for (const QLabel *title : titles)
        texts << title->text();
    return texts;
}

GenListPage *topList(MainPage &window) {
    return qobject_cast<GenListPage *>(window.navigator()->top());
}

bool waitForList(MainPage &window, const QString &tableName, int minimumCards) {
    // The page is fetched again at each check, as the top page may change meanwhile. The limit is
    // 20 seconds instead of Qt's usual five, and a minimumCards of 0 accepts an empty list.
    return QTest::qWaitFor(
        [&] {
            GenListPage *page = topList(window);
            return page && page->arguments().tableName == tableName && page->isVisible() && page->list() &&
                   !page->list()->isLoading() && page->list()->cardViews().size() >= minimumCards;
        },
        20000);
}

GenCardWidget *firstCard(MainPage &window) {
    GenListPage *page = topList(window);
    if (!page || !page->list() || page->list()->cardViews().isEmpty())
        return nullptr;
    return page->list()->cardViews().first();
}

GenFormPage *openCard(MainPage &window, GenCardWidget *card) {
    return click(card) && waitForForm(window) ? topForm(window) : nullptr;
}

// The first match in findChildren order wins, so the prefix should fit one button of the card.
Button *cardButton(GenCardWidget *card, const QString &prefix) {
    if (!card)
        return nullptr;
    for (Button *button : card->findChildren<Button *>())
        if (button->name().startsWith(prefix))
            return button;
    return nullptr;
}

// Setting the ratio relabels the image without scaling it: on a display of ratio 2, a widget of
// 100 by 40 gives 200 by 80 pixels, and pixelAt counts in those.
QImage grabImage(QWidget *widget) {
    QImage image = widget->grab().toImage();
    image.setDevicePixelRatio(1);
    return image;
}

// Renders the whole widget at each call; to compare several pixels, take one grabImage.
QColor pixelAt(QWidget *widget, QPoint point) {
    return grabImage(widget).pixelColor(point);
}

} // namespace uitest
