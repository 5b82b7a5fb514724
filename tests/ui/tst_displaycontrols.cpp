/*
 * Shows single display controls on a scripted form in a main window and checks what they draw,
 * what a click or key does, and what their callbacks are asked. Most tests build a control, pass
 * it to open(), and get back the view that the form made for it; the caption and network image
 * tests work without a form. Callbacks made by answering() count their calls in a shared integer,
 * which tells a callback that ran from one that did not. Tests keep hold of the control they
 * passed in, so a later change to its value reaches the view. Network pictures come from a small
 * HTTP server on the local machine.
 */
#include "LogCapture.h"
#include "TempStore.h"
#include "UiTestSupport.h"
#include "controls/CircleAvatar.h"
#include "controls/IconControl.h"
#include "controls/ImageControl.h"
#include "controls/ImageView.h"
#include "controls/ProgressBarControl.h"
#include "controls/SeparatorLine.h"
#include "controls/TextControl.h"
#include "controls/TimerControl.h"
#include "form/ControlViews.h"
#include "local/LogService.h"
#include "look/AppText.h"
#include "look/SymbolButton.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// Text and counter are taken by value, so the coroutine's frame owns its own copies and does not
// depend on the caller's variables staying alive.
QCoro::Task<GenAnswer> reply(QString text, std::shared_ptr<int> calls) {
    ++*calls;
    co_return GenAnswer::read(text);
}

// Makes a callback that ignores the controls and context it is given and answers the same text
// each time. The lambda copies the text and shares the counter, so the test can read the count
// while the form holds the callback.
GenValidate answering(const QString &text, std::shared_ptr<int> calls) {
    return [text, calls](GenControls, ScreenContext) { return reply(text, calls); };
}

// Answers every request with the given content type and body, then closes.
class TinyHttpServer : public QTcpServer {
public:
    TinyHttpServer(QByteArray contentType, QByteArray body)
        : m_type(std::move(contentType)), m_body(std::move(body)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them until none is left.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The blank line ends the request's headers; nothing is answered before it is
                    // seen.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // Content-Length is taken from the body itself, so the client can tell where
                    // the picture ends.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_type +
                                  "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    // Closes after the pending bytes are written, so the answer is not cut short;
                    // the socket then deletes itself on disconnected.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, so runs side by side do not collide. url()
        // reads the chosen port back, which is why listening starts in the constructor.
        listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }
    int requests = 0;

private:
    QByteArray m_type;
    QByteArray m_body;
};

QByteArray pngOf(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage of a given size holds undefined pixels, so it is filled before it is encoded.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each test, so every row
// starts with a new window and a newly registered form.
class TestDisplayControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textReactsOnlyWithACallback_data();
    void textReactsOnlyWithACallback();
    void textStyles();
    void separatorDrawsLineAndTag_data();
    void separatorDrawsLineAndTag();
    void assetPicturesAreShipped();
    void progressBarCaption_data();
    void progressBarCaption();
    void progressBarFillWidth();
    void timerTicksAndPauses();
    void timerPeriodHasAFloor_data();
    void timerPeriodHasAFloor();
    void iconClickShowsTheCallbacksMessage();
    void imageWithCallbackDoesNotPick_data();
    void imageWithCallbackDoesNotPick();
    void networkImageLoadsOrShowsThePlaceholder_data();
    void networkImageLoadsOrShowsThePlaceholder();
    void avatarRadius_data();
    void avatarRadius();

private:
    QWidget *open(GenControls controls, const QString &fieldName);

    // Shared with the form registry: open() changes its makeControls, and the page pushed next is
    // built from them.
    std::shared_ptr<ScriptedForm> m_form;
    std::unique_ptr<MainPage> m_window;
};

void TestDisplayControls::init() {
    // The registry is static and outlives a test, so it is emptied before this test's form goes
    // in.
    GenListForm::clearRegisteredAll();
    m_form = std::make_shared<ScriptedForm>(QStringLiteral("Sample"));
    GenListForm::registerForm(m_form);
    m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestDisplayControls::cleanup() {
    // The window goes first, so its pages are gone before the definitions they were built from
    // leave the registry.
    m_window.reset();
    GenListForm::clearRegisteredAll();
}

// Puts the controls on the form, pushes it and waits for it, then looks up the view by field name.
// The list is captured by value because the form may ask for its controls again after this
// returns, as on a rebuild. Gives null when the form does not come, so callers check the result
// before use.
QWidget *TestDisplayControls::open(GenControls controls, const QString &fieldName) {
    m_form->makeControls = [controls] { return controls; };
    uitest::pushForm(*m_window, QStringLiteral("Sample"));
    if (!uitest::waitForForm(*m_window))
        return nullptr;
    return uitest::viewOf(uitest::topForm(*m_window), fieldName);
}

// An answer that is just a command rebuilds the form without a dialog; plain text opens a dialog
// with that text as its title and rebuilds nothing.
void TestDisplayControls::textReactsOnlyWithACallback_data() {
    QTest::addColumn<bool>("withCallback");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("rebuilds");
    QTest::addColumn<QString>("dialogTitle");
    QTest::newRow("no callback") << false << "" << false << "";
    QTest::newRow("only a command") << true << "{CMD:UPDATE_CONTROLS}" << true << "";
    QTest::newRow("a message") << true << "Copied to the clipboard" << false << "Copied to the clipboard";
}

void TestDisplayControls::textReactsOnlyWithACallback() {
    QFETCH(bool, withCallback);
    QFETCH(QString, answer);
    QFETCH(bool, rebuilds);
    QFETCH(QString, dialogTitle);
    auto calls = std::make_shared<int>(0);
    auto text = GenControl::text("Click me", {.fieldName = "hint"});
    if (withCallback)
        text->validate = answering(answer, calls);
    auto *view = qobject_cast<TextControl *>(open({text}, "hint"));
    QVERIFY(view);
    // Watching starts once the form stands, so its first build is not counted.
    QSignalSpy rebuilt(uitest::topForm(*m_window), &GenFormPage::built);
    QVERIFY(uitest::click(view));
    // A fixed wait, since some rows check that nothing happens; a retrying check would pass at
    // once, before a late call or dialog could show up.
    QTest::qWait(100);
    QCOMPARE(*calls, withCallback ? 1 : 0);
    QCOMPARE(rebuilt.count() > 0, rebuilds);
    QDialog *shown = nullptr;
    // More than one popup may exist below the window, so the search keeps a visible one and passes
    // over hidden ones.
    for (QDialog *dialog : m_window->findChildren<QDialog *>("popup"))
        shown = dialog->isVisible() ? dialog : shown;
    QCOMPARE(shown != nullptr, !dialogTitle.isEmpty());
    if (shown)
        QCOMPARE(shown->findChild<AppText *>("popupTitle")->text(), dialogTitle);
}

void TestDisplayControls::textStyles() {
    auto plain = GenControl::text("Plain", {.fieldName = "plain"});
    // Two texts on one form, one with the fixed small bold style and one without a style, so the
    // default can be compared with the styled one.
    auto journal = GenControl::text(
        "12:00 import", {.fieldName = "journal", .textStyle = ThemeConstants::textStyleFixedFontSmallBold()});
    auto *view = qobject_cast<TextControl *>(open({plain, journal}, "journal"));
    QVERIFY(view);
    const QFont font = view->text()->getStyle().font;
    QCOMPARE(font.pointSizeF(), 11.0);
    QCOMPARE(font.weight(), QFont::Bold);
    // Fixed width as the eye sees it: fontconfig leaves the pitch of some mono fonts unset, so
    // QFontInfo::fixedPitch() would say no for them.
    const auto fixedWidth = [](const QFont &shown) {
        // Four narrow and four wide letters take the same width only when each character has the
        // same advance.
        const QFontMetricsF metrics(shown);
        return metrics.horizontalAdvance(QStringLiteral("iiii")) ==
               metrics.horizontalAdvance(QStringLiteral("WWWW"));
    };
    QVERIFY(fixedWidth(font));
    QCOMPARE(view->text()->getStyle().color, QColor(Qt::black));
    auto *plainView = qobject_cast<TextControl *>(uitest::viewOf(uitest::topForm(*m_window), "plain"));
    // The unstyled text is larger, 16 points against 11, and proportional; this also shows that
    // the width test can say no.
    QCOMPARE(plainView->text()->getStyle().font.pointSizeF(), 16.0);
    QVERIFY(!fixedWidth(plainView->text()->getStyle().font));
}

void TestDisplayControls::separatorDrawsLineAndTag_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("titled") << "Billing";
    QTest::newRow("untitled") << "";
}

// The pictures the screens name are in the program's resources: the asset image shows whole, and
// a dropdown draws its open-list symbol in the label grey.
void TestDisplayControls::assetPicturesAreShipped() {
    // This control has no field name, so the result of open() is not used and the label is found
    // by its object name instead.
    open({GenControl::make(GenControlType::assetImage)}, QString());
    QTRY_VERIFY(uitest::topForm(*m_window));
    auto *asset = uitest::topForm(*m_window)->findChild<QLabel *>(QStringLiteral("assetImage"));
    QVERIFY(asset);
    QCOMPARE(asset->pixmap().size(), QSize(320, 200));
    const QImage arrow(QStringLiteral(":/images/dropdown.png"));
    QCOMPARE(arrow.size(), QSize(48, 48));
    // Opacity is what is compared: the symbol is solid near the middle and the corner is
    // transparent, so the background shows through there.
    QCOMPARE(arrow.pixelColor(24, 22).alpha(), 255);
    QCOMPARE(arrow.pixelColor(2, 2).alpha(), 0);
}

void TestDisplayControls::separatorDrawsLineAndTag() {
    QFETCH(QString, label);
    auto *view = qobject_cast<SeparatorLine *>(open({GenControl::separator(label, "sep")}, "sep"));
    QVERIFY(view);
    // The pixels below are read at fixed places, so the layout must first have given the line its
    // full width and its own height.
    QTRY_VERIFY(view->width() > 300 && view->height() == view->sizeHint().height());
    const QColor blue = QColor::fromRgba(0xFF00AEFF);
    // For the untitled line, which is 1 high, this is 1 / 2 = 0, its single row of pixels.
    const int middle = view->height() / 2;
    // The line runs across the whole width.
    QCOMPARE(uitest::pixelAt(view, {2, middle}), blue);
    QCOMPARE(uitest::pixelAt(view, {view->width() - 3, middle}), blue);
    const QRect tag = view->tagRect();
    // Without a title there is no tag to look at, so the case ends here after checking that the
    // view shrinks to the line alone.
    if (label.isEmpty()) {
        QVERIFY(tag.isEmpty());
        QCOMPARE(view->height(), 1);
        return;
    }
    QCOMPARE(tag.left(), 16);
    QCOMPARE(view->shownTitle(), label);
    // Blue tag above and below the line, with white text in it, and nothing left of it.
    QCOMPARE(uitest::pixelAt(view, {tag.left() + 2, 1}), blue);
    // The tag starts at x = 16, so x = 8 lies left of it, and row 1 lies above the line: the
    // form's background must show there.
    QVERIFY(uitest::pixelAt(view, {8, 1}) != blue);
    const QImage image = uitest::grabImage(view);
    bool whiteText = false;
    // Looks for a light pixel inside the tag, keeping clear of its edges, and stops at the first
    // hit. The tag's blue has a lightness of about 127 of 255, so the limit of 200 is passed by
    // the text and not by the background.
    for (int x = tag.left() + 8; x < tag.right() - 8 && !whiteText; ++x) {
        for (int y = 3; y < tag.bottom() - 2 && !whiteText; ++y)
            whiteText = QColor(image.pixel(x, y)).lightness() > 200;
    }
    QVERIFY(whiteText);
}

// The percentage keeps its fraction and is held between 0 and 100, and rounding is left to the
// caption: 45.5 stays 45.5 but reads "46%". Text is read as a number, and what cannot be read
// counts as 0.
void TestDisplayControls::progressBarCaption_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("caption");
    QTest::newRow("real rounds half up") << QVariant(45.5) << 45.5 << "46%";
    QTest::newRow("integer") << QVariant(40) << 40.0 << "40%";
    QTest::newRow("decimal text") << QVariant(QStringLiteral("12.4")) << 12.4 << "12%";
    QTest::newRow("unreadable text") << QVariant(QStringLiteral("abc")) << 0.0 << "0%";
    QTest::newRow("over 100 is full") << QVariant(150) << 100.0 << "100%";
    QTest::newRow("below 0") << QVariant(-5) << 0.0 << "0%";
    QTest::newRow("absent") << QVariant() << 0.0 << "0%";
    // Qt reads the text "nan" as a valid double, so this is a different case from "abc"; NaN also
    // fails every comparison, so plain limits at 0 and 100 would not be enough to catch it.
    QTest::newRow("not a number") << QVariant(QStringLiteral("nan")) << 0.0 << "0%";
}

void TestDisplayControls::progressBarCaption() {
    QFETCH(QVariant, value);
    QFETCH(double, percentage);
    QFETCH(QString, caption);
    // Both functions are static and need no view; the caption is given the limited percentage, not
    // the raw value.
    QCOMPARE(ProgressBarControl::percentage(value), percentage);
    QCOMPARE(ProgressBarControl::caption(ProgressBarControl::percentage(value)), caption);
}

void TestDisplayControls::progressBarFillWidth() {
    // 40 percent of 1000 is 400, and half of that is 200: the control's share of the width comes
    // first, then its progress.
    QCOMPARE(ProgressBarControl::fillWidth(1000, 40, 50), 200.0);
    auto bar = GenControl::make(GenControlType::progressBar, {.fieldName = "done", .label = "Imported"});
    bar->value = 50;
    bar->widthPercentage = 100;
    auto *view = qobject_cast<ProgressBarControl *>(open({bar}, "done"));
    QVERIFY(view);
    QCOMPARE(view->captionText(), QStringLiteral("50%"));
    QCOMPARE(view->bar()->height(), 42);
    // Half of the 1000-wide window is filled blue; past that the bar is white.
    QWidget *drawn = view->bar();
    const int y = drawn->height() / 2;
    QCOMPARE(uitest::pixelAt(drawn, {20, y}), QColor::fromRgba(0xFF00AEFF));
    // At 50 percent the blue ends near 500, so 520 is just past it; the minimum keeps the sample
    // inside the bar if the layout made it narrower.
    QCOMPARE(uitest::pixelAt(drawn, {std::min(drawn->width() - 10, 520), y}), QColor(Qt::white));
}

void TestDisplayControls::timerTicksAndPauses() {
    auto calls = std::make_shared<int>(0);
    // No field name is given, yet the view is found under "timer". The value of 200 asks for less
    // than the shortest period, so the timer runs at 500.
    auto timer = GenControl::timer(answering(QString(), calls));
    timer->value = 200;
    auto *view = qobject_cast<TimerControl *>(open({timer}, "timer"));
    QVERIFY(view);
    QCOMPARE(view->period(), 500);
    // The timer is a control without a face and takes no height on the form.
    QCOMPARE(view->height(), 0);
    // Built: one call at once; then one per tick.
    QTRY_COMPARE(*calls, 1);
    // Set up after the call made on building, so it counts real ticks; the wait of 1000 leaves
    // room for two periods.
    QSignalSpy ticks(view, &TimerControl::ticked);
    QVERIFY(ticks.wait(1000));
    QTRY_COMPARE(*calls, 2);

    // Two periods go by while the value is 0: the timer runs on and nothing is called.
    timer->value = 0;
    // The view's own signal stays silent while the value is 0, so the inner QTimer is watched to
    // know that two periods have passed.
    auto *clock = view->findChild<QTimer *>(QStringLiteral("tickTimer"));
    QVERIFY(clock);
    QSignalSpy periods(clock, &QTimer::timeout);
    QVERIFY(QTest::qWaitFor([&] { return periods.count() >= 2; }));
    QCOMPARE(*calls, 2);
    QCOMPARE(ticks.count(), 1);

    // The value is read again at each tick, so setting it back resumes the calls without building
    // the form anew.
    timer->value = 200;
    QVERIFY(ticks.wait(1000));
    QTRY_COMPARE(*calls, 3);
    // The period was fixed at creation.
    QCOMPARE(view->period(), 500);
}

// 200 is raised to 500, while 1000 is kept as it is.
void TestDisplayControls::timerPeriodHasAFloor_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("period");
    QTest::newRow("200") << 200 << 500;
    QTest::newRow("1000") << 1000 << 1000;
}

void TestDisplayControls::timerPeriodHasAFloor() {
    QFETCH(int, value);
    QFETCH(int, period);
    // An empty callback will do, since the period does not depend on one.
    auto timer = GenControl::timer({});
    timer->value = value;
    auto *view = qobject_cast<TimerControl *>(open({timer}, "timer"));
    QVERIFY(view);
    QCOMPARE(view->period(), period);
}

void TestDisplayControls::iconClickShowsTheCallbacksMessage() {
    auto calls = std::make_shared<int>(0);
    auto icon =
        GenControl::iconFunction(GenIcon{"check", 0xFF00579B, 24}, answering("Checked", calls), "tick");
    auto *view = qobject_cast<IconControl *>(open({icon}, "tick"));
    QVERIFY(view);
    QVERIFY(uitest::click(view->icon()));
    // The counter goes up when the callback starts and the dialog follows from its answer, so each
    // is waited for in turn.
    QTRY_COMPARE(*calls, 1);
    QTRY_VERIFY(!m_window->findChildren<QDialog *>("popup").isEmpty());
    QCOMPARE(m_window->findChild<QDialog *>("popup")->findChild<AppText *>("popupTitle")->text(),
             QStringLiteral("Checked"));
}

// With a callback, activating the image asks the callback and opens no file picker; without one,
// the picker opens.
void TestDisplayControls::imageWithCallbackDoesNotPick_data() {
    QTest::addColumn<bool>("withCallback");
    QTest::newRow("callback answers instead") << true;
    QTest::newRow("picker opens") << false;
}

void TestDisplayControls::imageWithCallbackDoesNotPick() {
    QFETCH(bool, withCallback);
    auto calls = std::make_shared<int>(0);
    auto image = GenControl::make(GenControlType::image, {.fieldName = "logo", .initialValue = QString()});
    if (withCallback)
        image->validate = answering(QString(), calls);
    auto *view = qobject_cast<ImageControl *>(open({image}, "logo"));
    QVERIFY(view);
    // The image is worked by keyboard here: Space on the focused view stands for a click.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    // Waits a fixed time because each row also checks that something stays away: the picker in
    // one, the call in the other.
    QTest::qWait(100);
    QCOMPARE(*calls, withCallback ? 1 : 0);
    QFileDialog *picker = m_window->findChild<QFileDialog *>("imagePicker");
    QCOMPARE(picker != nullptr && picker->isVisible(), !withCallback);
    // Closes the open picker, so it is not left standing when the window is taken down.
    if (picker)
        picker->reject();
}

void TestDisplayControls::networkImageLoadsOrShowsThePlaceholder_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("loads");
    QTest::newRow("a picture") << QByteArray("image/png") << pngOf({30, 20}, Qt::red) << true;
    // The server answers this with 200 OK too, so the failure must come from the content and not
    // from the status.
    QTest::newRow("not a picture") << QByteArray("text/html") << QByteArray("<html>nope</html>") << false;
}

void TestDisplayControls::networkImageLoadsOrShowsThePlaceholder() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, loads);
    TempStore store; // the disk cache lives in the data directory
    LogCapture log;
    TinyHttpServer server(contentType, body);
    // Each row gets its own address, such as "a-picture", so a picture kept by the disk cache
    // under one address cannot answer for the other row. Spaces become dashes to keep the address
    // plain.
    const QString address = server.url(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    ImageView view;
    view.setSource(address);
    // Setting the source only starts the loading; the result arrives through the event loop, which
    // the next line lets run.
    QCOMPARE(view.state(), ImageView::State::loading);
    QTRY_VERIFY(view.state() != ImageView::State::loading);
    QCOMPARE(view.state(), loads ? ImageView::State::shown : ImageView::State::failed);
    if (loads) {
        QCOMPARE(view.image().size(), QSize(30, 20));
        return;
    }
    // A second view of the same address fails again but is not logged again.
    ImageView again;
    again.setSource(address);
    QTRY_COMPARE(again.state(), ImageView::State::failed);
    // The capture began before the first view, so the count covers both views: two failures, one
    // warning.
    QCOMPARE(log.linesStartingWith(QStringLiteral("WRN:")).filter(QStringLiteral("Image not loaded")).size(),
             1);
}

// This control reads maxLength as its radius, and 0 stands for the default of 20.
void TestDisplayControls::avatarRadius_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("radius");
    QTest::newRow("default") << 0 << 20;
    QTest::newRow("given") << 32 << 32;
}

void TestDisplayControls::avatarRadius() {
    QFETCH(int, maxLength);
    QFETCH(int, radius);
    auto avatar = GenControl::make(GenControlType::circleAvatar,
                                   {.fieldName = "me", .label = "JD", .maxLength = maxLength});
    auto *view = qobject_cast<CircleAvatar *>(open({avatar}, "me"));
    QVERIFY(view);
    QCOMPARE(view->radius(), radius);
    // The view is as wide and high as the diameter: 40 for the default and 64 for a radius of 32.
    QCOMPARE(view->size(), QSize(2 * radius, 2 * radius));
    // No picture was named, so the background is empty, which is neither loading nor failed.
    QCOMPARE(view->background()->state(), ImageView::State::empty);
}

// Supplies main() with the application object. The .moc line after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDisplayControls)
#include "tst_displaycontrols.moc"
