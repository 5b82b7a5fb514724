/*
 * Sends mouse and keyboard input to the X server over a connection of its own and waits until Qt
 * has seen it come back. The constructor opens the display and installs the object as an event
 * filter on the application. click(), type() and key() queue XTest events and call
 * waitForReleases(), which runs the event loop until the filter has raised m_releases by the
 * number of releases sent. The QApplication must exist before an XInput and outlive it, since both
 * constructor and destructor use qApp.
 */
#include "XInput.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QtTest>

bool XInput::eventFilter(QObject *watched, QEvent *event) {
    // Counted once per event from the platform (not again as it propagates to parents).
    const bool release = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease;
    // isWindowType() is true for a QWindow and false for a widget, so the copies Qt hands on to
    // widgets are not counted. spontaneous() leaves out events made inside the program.
    if (release && event->spontaneous() && watched->isWindowType())
        ++m_releases;
    return QObject::eventFilter(watched, event);
}

// X11's headers define names Qt's events use (KeyRelease): they come after the Qt-only code.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XInput::XInput() {
    Display *display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // A display without XTest is closed at once, so m_display is either null or fully usable.
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    m_display = display;
    qApp->installEventFilter(this);
}

XInput::~XInput() {
    qApp->removeEventFilter(this);
    if (m_display)
        XCloseDisplay(m_display);
}

void XInput::waitForReleases(int count) {
    XSync(m_display, False);
    // Still the count from before the input: the filter runs only while Qt handles events, and
    // XSync does not make it do so.
    const int expected = m_releases + count;
    (void)QTest::qWaitFor([&] { return m_releases >= expected; }, 5000);
}

bool XInput::click(QWidget *widget, std::optional<QPoint> at) {
    if (!m_display || !widget || !QTest::qWaitFor([widget] { return widget->isVisible(); }))
        return false;
    uitest::scrollIntoView(widget);
    // Mapped after the scrolling, which can move the widget.
    const QPoint global = widget->mapToGlobal(at.value_or(widget->rect().center()));
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    waitForReleases(1);
    return true;
}

void XInput::type(const QString &text) {
    if (!m_display)
        return;
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    // Counts what the filter will see: "Ab" gives three releases, A and its Shift, then b.
    int releases = 0;
    for (const QChar c : text) {
        // Latin-1 characters have the keysym of their code point.
        const KeySym sym = c.unicode();
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        // A character that no key produces is skipped and not counted, else the wait would expect
        // a release that never comes.
        if (code == 0)
            continue;
        // Level 0 is the key without Shift: for "A" it yields "a", which differs, so Shift is
        // held.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        ++releases;
        if (shifted) {
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
            ++releases;
        }
    }
    waitForReleases(releases);
}

void XInput::key(const char *name, bool control) {
    if (!m_display)
        return;
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(name));
    const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    // Control goes up last, so the key is pressed and released while it is held.
    if (control)
        XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
    waitForReleases(control ? 2 : 1);
}
