/*
 * Sends mouse and key events to the button controls and checks how often their handlers run, and
 * which colours, text types and paddings result. The handlers of Button are coroutines: a Gate
 * counts each run and can hold it open until release(), so a test can act on the button while a
 * handler is still pending. Tests that depend on focus or on a visible window wait for it to be
 * active or exposed before they send input. A held run has to be released before a test can expect
 * the loading or running state to end.
 */
#include "controls/Button.h"
#include "controls/ClickableItem.h"
#include "controls/TinyButton.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleHints>
#include <QtTest>

namespace {
// A handler that counts its runs and, when asked, waits for release() before it completes.
class Gate : public QObject {
    Q_OBJECT
public:
    int runs = 0;
    // When false, the handler completes in one go without suspending.
    bool hold = false;
    // Every run waiting at that moment resumes, so one call ends several held runs together.
    void release() { emit released(); }
signals:
    void released();
};

// The pointer is taken by value so that it lives in the coroutine's own frame and stays usable
// after the calling lambda has returned. The count goes up before the wait, which lets a test
// compare it right after a click, while the run is still held.
QCoro::Task<> gatedRun(QPointer<Gate> gate) {
    ++gate->runs;
    if (gate->hold) {
        auto released = qCoro(gate.data(), &Gate::released);
        co_await std::move(released);
    }
}

// Each call of the returned handler starts a new run on the same gate, so the count adds up over
// all activations.
TapHandler handlerOf(Gate &gate) {
    QPointer<Gate> g(&gate);
    return [g]() { return gatedRun(g); };
}
} // namespace

class TestButton : public QObject {
    Q_OBJECT

private slots:
    void loadingIgnoresClicksUntilTheHandlerCompletes();
    void activationWhileRunning_data();
    void activationWhileRunning();
    void readOnlyButtonIgnoresEverything();
    void hiddenButtonPassesTheFocusOn();
    void colours_data();
    void colours();
    void contentPadding();
    void tinyButtonLook();
    void clickableItemTapsAndColours();
};

void TestButton::loadingIgnoresClicksUntilTheHandlerCompletes() {
    // Declared before the button, so the gate is destroyed after it.
    Gate gate;
    gate.hold = true;
    Button button(Button::Type::main, "go", "Go");
    button.setShowLoading(true);
    button.setTapHandler(handlerOf(gate));
    button.resize(button.sizeHint());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(gate.runs, 1);
    QVERIFY(button.isLoading());
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(gate.runs, 1);
    gate.release();
    // The loading state may end only after the handler's coroutine has resumed, so the event loop
    // is run until it does.
    QTRY_VERIFY(!button.isLoading());
    QTest::mouseClick(&button, Qt::LeftButton);
    // The two clicks made during loading were dropped, not queued: the count goes from 1 to 2, not
    // to 4.
    QCOMPARE(gate.runs, 2);
    // The second run is still held; this lets it finish before the button goes out of scope.
    gate.release();
}

void TestButton::activationWhileRunning_data() {
    QTest::addColumn<bool>("byKey"); // the first run starts with Return, else with a click
    QTest::addColumn<bool>("showLoading");
    QTest::addColumn<bool>("spinner"); // shown during the first run
    // Without loading that is 1 for the first run plus 4 for the later activations, 5 in all; with
    // loading the 4 are ignored and 1 remains.
    QTest::addColumn<int>("runs");     // after a click, Return, Space and Enter during the first run
    // A button that shows loading runs once at a time, however it is started: two sign-ins must
    // not start from one button. Keys never show the spinner.
    QTest::newRow("click, shows loading") << false << true << true << 1;
    QTest::newRow("Return, shows loading") << true << true << false << 1;
    // Without loading every activation runs the handler.
    QTest::newRow("click") << false << false << false << 5;
    QTest::newRow("Return") << true << false << false << 5;
}

void TestButton::activationWhileRunning() {
    QFETCH(bool, byKey);
    QFETCH(bool, showLoading);
    QFETCH(bool, spinner);
    QFETCH(int, runs);
    // Keys the button does not take go on to the page, where Enter may have its own meaning.
    class Page : public QWidget {
    public:
        int keys = 0;

    protected:
        // Qt hands a key event that a widget ignores to its parent, so this counts the keys that
        // the button let through.
        void keyPressEvent(QKeyEvent *) override { ++keys; }
    } page;
    Gate gate;
    gate.hold = true;
    auto *button = new Button(Button::Type::other, "go", "Go", &page);
    button->setShowLoading(showLoading);
    button->setTapHandler(handlerOf(gate));
    button->resize(button->sizeHint());
    page.show();
    button->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&page));

    if (byKey)
        QTest::keyClick(button, Qt::Key_Return);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(gate.runs, 1);
    // The two states differ: isLoading() is the spinner, isRunning() the lock against a second
    // run. A Return on a button that shows loading sets only the lock, and without loading neither
    // is set, although a handler is pending.
    QCOMPARE(button->isLoading(), spinner);
    QCOMPARE(button->isRunning(), showLoading);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    // Key_Enter is the key on the number pad, distinct from Key_Return.
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(gate.runs, runs);
    // The button keeps these keys even when it starts no run for them; otherwise a Return during
    // sign-in could trigger something on the page.
    QCOMPARE(page.keys, 0);

    gate.release();
    // In the rows without loading, five runs are waiting here and the single release ends them
    // all.
    QTRY_VERIFY(!button->isRunning() && !button->isLoading());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(gate.runs, runs + 1);
    gate.release();
}

void TestButton::readOnlyButtonIgnoresEverything() {
    Gate gate;
    Button button(Button::Type::main, "go", "Go");
    button.setTapHandler(handlerOf(gate));
    button.setButtonEnabled(false);
    button.show();
    QTest::mouseMove(&button);
    QTest::mouseClick(&button, Qt::LeftButton);
    // QTest delivers the key straight to the widget, so the button itself has to refuse it; having
    // no focus would not be enough.
    QTest::keyClick(&button, Qt::Key_Return);
    QCOMPARE(gate.runs, 0);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(!button.isHovered());
    QCOMPARE(button.getColors(), (ColorPair{0xFF9E9E9E, 0xFF9E9E9E}));
    QCOMPARE(button.getTextType(), TextType::disabled);
}

void TestButton::hiddenButtonPassesTheFocusOn() {
    QWidget window;
    auto *first = new Button(Button::Type::other, "a", "A", &window);
    // Qt's tab order follows creation by default, so the hidden button lies between the other two
    // and would be next after the first.
    auto *hidden = new Button(Button::Type::other, "b", "B", &window);
    auto *last = new Button(Button::Type::other, "c", "C", &window);
    hidden->setVisibleFlag(false);
    hidden->move(0, 60);
    last->move(0, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), last);
}

void TestButton::colours_data() {
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pressed");
    // Colours are ARGB numbers. Only the first colour of each pair is compared, for the outer and
    // the inner gradient.
    QTest::addColumn<quint32>("outerStart");
    QTest::addColumn<quint32>("innerStart");
    QTest::addColumn<int>("textType");
    QTest::newRow("normal") << false << false << false << 0xFF00AEFFu << 0xFF00AEFFu
                            << int(TextType::primary);
    QTest::newRow("hovered") << true << false << false << 0xFF146EA1u << 0xFF146EA1u << int(TextType::hover);
    // A button whose value is selected looks the same as a hovered one, including its text type.
    QTest::newRow("selected value") << false << true << false << 0xFF146EA1u << 0xFF146EA1u
                                    << int(TextType::hover);
    QTest::newRow("pressed") << false << false << true << 0xFF262F63u << 0xFF262F63u
                             << int(TextType::primary);
}

void TestButton::colours() {
    QFETCH(bool, hovered);
    QFETCH(bool, selected);
    QFETCH(bool, pressed);
    // Another widget holds the focus: a focused button is drawn in its hover colours.
    QWidget window;
    auto *focusHolder = new QLineEdit(&window);
    auto *owned = new Button(Button::Type::main, "go", "Go", &window);
    Button &button = *owned;
    button.setValue(ButtonValue(selected));
    button.setGeometry(0, 40, 120, 50);
    window.show();
    focusHolder->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!button.isFocusedFlag());
    if (hovered) {
        // The enter event is made by hand, so the test does not depend on where the real pointer
        // is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
    }
    // The button stays down until the end of the test, because the pressed colours exist only
    // between press and release.
    if (pressed)
        QTest::mousePress(&button, Qt::LeftButton);
    QTEST(button.getColors().first, "outerStart");
    QTEST(button.getColorsBack().first, "innerStart");
    QTEST(int(button.getTextType()), "textType");
    // The look is what is painted: the content box's left edge shows the inner gradient's start.
    const QImage image = button.grab().toImage();
    // At a height of 50 this reads the pixel at (8, 22), close to the left edge and slightly above
    // the middle.
    const QColor painted = image.pixelColor(8, image.height() / 2 - 3);
    QFETCH(quint32, innerStart);
    QVERIFY2(std::abs(painted.red() - QColor::fromRgba(innerStart).red()) < 30, qPrintable(painted.name()));
    // The release lies outside the 120 by 50 button and ends the press begun above.
    if (pressed)
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(500, 500));
}

void TestButton::contentPadding() {
    Button wide(Button::Type::main, "w", "Save");
    QCOMPARE(wide.getContentPadding(), QMargins(24, 8, 24, 8));
    wide.setSmall(true);
    QCOMPARE(wide.getContentPadding(), QMargins(4, 7, 4, 7));
    Button one(Button::Type::main, "p", "+");
    one.setSmall(true);
    // A small button with a single character gets 14 at the sides where the longer caption above
    // gets 4.
    QCOMPARE(one.getContentPadding(), QMargins(14, 7, 14, 7));
    one.setPadding(QMargins(5, 0, 5, 0));
    one.setCompactCaption(true);
    // A padding set by hand is returned as it is, in place of the one worked out from size and
    // caption.
    QCOMPARE(one.getContentPadding(), QMargins(5, 0, 5, 0));
    QCOMPARE(Button(Button::Type::other, "o", "o").getTextColor(), QColor(Qt::black));
}

void TestButton::tinyButtonLook() {
    TinyButton tiny("t", "A");
    QCOMPARE(tiny.contentPadding(), QMargins(14, 1, 14, 1));
    QCOMPARE(tiny.contentColors(), (ColorPair{kColorWhite, kColorWhite}));
    tiny.setSelected(true);
    QCOMPARE(tiny.outerColors(), (ColorPair{0xFF146EA1, 0xFF262F63}));
    QCOMPARE(tiny.textType(), TextType::hover);
    // Width follows the caption as for a small Button: 14 at the sides for one letter, 4 for a
    // longer text.
    QCOMPARE(TinyButton("t", "Long").contentPadding(), QMargins(4, 1, 4, 1));
}

void TestButton::clickableItemTapsAndColours() {
    ClickableItem item(nullptr, Qt::white);
    // Each channel is multiplied by the factor: 255 * 0.7 is 178.5 and comes out as 178 (B2), 255
    // * 0.93 is 237.15 and comes out as 237 (ED).
    QCOMPARE(item.darker(0.7), QColor::fromRgba(0xFFB2B2B2));
    QCOMPARE(item.darker(0.93), QColor::fromRgba(0xFFEDEDED));
    QStringList calls;
    item.setTapHandler([&] { calls << "tap"; });
    item.setDoubleTapHandler([&] { calls << "double"; });
    item.resize(100, 40);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    // A second tap is a double tap within the platform's interval, here one shorter than the usual.
    QStyleHints *hints = QGuiApplication::styleHints();
    const int usual = hints->mouseDoubleClickInterval();
    // The interval belongs to the whole application. A failing check returns from the function
    // early, and the guard restores the old value then too.
    const auto restore = qScopeGuard([hints, usual] { hints->setMouseDoubleClickInterval(usual); });
    constexpr int kInterval = 300;
    hints->setMouseDoubleClickInterval(kInterval);
    // Press and release are sent apart so that the pressed colour can be read in between.
    QTest::mousePress(&item, Qt::LeftButton);
    QCOMPARE(item.currentColor(), QColor::fromRgba(0xFFB2B2B2));
    QTest::mouseRelease(&item, Qt::LeftButton);
    QTest::mouseClick(&item, Qt::LeftButton);
    QElapsedTimer sinceLastTap;
    // Started after the second tap, so the time measured never exceeds the time since that tap.
    sinceLastTap.start();
    // The first tap is reported at once, not held back until a double tap is ruled out; the second
    // one reports only the double tap.
    QCOMPARE(calls, (QStringList{"tap", "double"}));
    // Once the interval is over, the next tap is a tap again.
    QVERIFY(QTest::qWaitFor([&] { return sinceLastTap.elapsed() > kInterval; }));
    QTest::mouseClick(&item, Qt::LeftButton);
    QCOMPARE(calls, (QStringList{"tap", "double", "tap"}));
    // A release away from the item is no tap, and the item shows pressed no more.
    QTest::mousePress(&item, Qt::LeftButton);
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(500, 500));
    QCOMPARE(calls, (QStringList{"tap", "double", "tap"}));
    QVERIFY(item.currentColor() != QColor::fromRgba(0xFFB2B2B2));
}

QTEST_MAIN(TestButton)
#include "tst_button.moc"
