/*
 * Tests the application shell: screen size rules, locale choice, text styles and toast times as
 * plain calls checked against tables, and page navigation on a real MainPage. Qt Test runs the
 * private slots one after another, and a slot whose name ends in _data fills the table that its
 * namesake reads with QFETCH and QTEST. The navigation tests keep the task that a push returns,
 * close or replace the page, and then wait for that task to see its result. The toast on show and
 * the default locale are shared by the whole process, so tests that change them also check or
 * restore them.
 */
#include "base/TaskWait.h"
#include "generator/UiHost.h"
#include "look/AppText.h"
#include "look/Theme.h"
#include "shell/AppStart.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "shell/Page.h"
#include "shell/Toast.h"

#include <QtTest>

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void phoneAndNarrowScreens_data();
    void phoneAndNarrowScreens();
    void pagePadding_data();
    void pagePadding();
    void platformLocale_data();
    void platformLocale();
    void textRoles();
    void textKeepsItsLineLimitWithAnEllipsis_data();
    void textKeepsItsLineLimitWithAnEllipsis();
    void localeInstallsQtTranslations_data();
    void localeInstallsQtTranslations();
    void toastDuration_data();
    void toastDuration();
    void toastReplacesTheOneShownAndLetsClicksThrough();
    void pushCompletesWithTheResultOfThePage();
    void pushAndRemoveAllCompletesThePagesBelow();
    void hostOfAClosedPageDoesNothing();
};

// The shorter side decides, so 599 is tried as width and as height: 599 gives a phone, 600 does
// not. The row with qQNaN() expects false although its other side is 300, so a missing size must
// not count as a small one.
void TestShell::phoneAndNarrowScreens_data() {
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<bool>("phone");
    QTest::newRow("599 x 1200") << QSizeF(599, 1200) << true;
    QTest::newRow("1200 x 599") << QSizeF(1200, 599) << true;
    QTest::newRow("600 x 1200") << QSizeF(600, 1200) << false;
    QTest::newRow("1280 x 800") << QSizeF(1280, 800) << false;
    QTest::newRow("599 x 1000") << QSizeF(599, 1000) << true;
    QTest::newRow("negative sizes count by their size") << QSizeF(-500, 900) << true;
    QTest::newRow("not a number") << QSizeF(qQNaN(), 300) << false;
}

// Both functions are held against the same column, so their limits have to be changed together.
void TestShell::phoneAndNarrowScreens() {
    QFETCH(QSizeF, screen);
    QTEST(isPhone(screen), "phone");
    QTEST(AppStart::isNarrowScreen(screen), "phone");
}

// On a wide screen the space left over is split between the two sides: (1400 - 1000) / 2 = 200.
// With a maximum of 2000 that sum would be -300, and the sides stop at 0 instead. The phone rows
// lose the 10 at top and bottom as well.
void TestShell::pagePadding_data() {
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<bool>("phonePadding");
    QTest::addColumn<QMargins>("padding");
    QTest::newRow("desktop centres 1000")
        << QSizeF(1400, 900) << 1000.0 << false << QMargins(200, 10, 200, 10);
    QTest::newRow("wider than the screen") << QSizeF(1400, 900) << 2000.0 << false << QMargins(0, 10, 0, 10);
    QTest::newRow("phone") << QSizeF(400, 800) << 400.0 << false << QMargins();
    QTest::newRow("phone with right padding") << QSizeF(400, 800) << 400.0 << true << QMargins(0, 0, 10, 0);
}

void TestShell::pagePadding() {
    QFETCH(QSizeF, screen);
    QFETCH(double, maxWidth);
    QFETCH(bool, phonePadding);
    // One flag of the table fills the last two members, so no row tells the two apart.
    AppPadding padding{maxWidth, false, phonePadding, phonePadding};
    QTEST(padding.getPadding(screen), "padding");
    // Overrides the rest, including the 10 at top and bottom that the desktop rows have just
    // shown.
    padding.noPadding = true;
    QCOMPARE(padding.getPadding(screen), QMargins());
}

// The country may be missing, as in "de". A name without a usable language, "x", falls back to
// "en", and a name with an encoding suffix keeps its language but yields an empty country.
void TestShell::platformLocale_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("country");
    QTest::newRow("nl_BE") << "nl_BE"
                           << "nl"
                           << "BE";
    QTest::newRow("de") << "de"
                        << "de"
                        << "";
    QTest::newRow("x") << "x"
                       << "en"
                       << "";
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8"
                                 << "en"
                                 << "";
}

void TestShell::platformLocale() {
    QFETCH(QString, name);
    const PlatformLocale locale = AppStart::_getPlatformLocale(name);
    QTEST(locale.language, "language");
    QTEST(locale.country, "country");
}

// A size passed to roleStyle replaces the one of the role, and an explicit style wins over the
// role given to the constructor. The colours are written as ARGB, so the leading FF means opaque.
void TestShell::textRoles() {
    const AppText::Style subTitle = AppText::roleStyle(TextType::subTitle);
    QCOMPARE(subTitle.font.pointSizeF(), 12.0);
    QCOMPARE(subTitle.font.weight(), QFont::Medium);
    QCOMPARE(subTitle.color, QColor::fromRgba(0xFF00579B));
    QCOMPARE(AppText::roleStyle(TextType::secondaryDisabled).color, QColor::fromRgba(0xFF616161));
    QCOMPARE(AppText::roleStyle(TextType::secondary, 20).font.pointSizeF(), 20.0);
    AppText text("x", TextType::error);
    text.setExplicitStyle(GenTextStyle{0xFF123456, 9, 700});
    QCOMPARE(text.getStyle().color, QColor::fromRgba(0xFF123456));
    QCOMPARE(text.getStyle().font.weight(), QFont::Bold);
}

// The rows fit two seconds plus one for each full group of three words: five words give 2 + 1 = 3,
// eight give 2 + 2 = 4. In the last row empty pieces between separators must not count: 8 words
// plus 3 empty pieces would make 11 and give 5 seconds.
void TestShell::toastDuration_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("seconds");
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("two words") << "Record saved" << 2;
    QTest::newRow("three words") << "The record saved" << 3;
    QTest::newRow("five words") << "one two three four five" << 3;
    QTest::newRow("six words") << "one two three four five six" << 4;
    QTest::newRow("eight words, spread") << "  one two\tthree four\nfive six seven eight " << 4;
}

void TestShell::toastDuration() {
    QFETCH(QString, message);
    QTEST(Toast::calculateDuration(message), "seconds");
}

void TestShell::toastReplacesTheOneShownAndLetsClicksThrough() {
    MainPage window(InitAppData{QStringLiteral("/")});
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Toast::show(QStringLiteral("one two three four five six seven eight"));
    // A QPointer, because the next toast may delete this view; the pointer then turns null instead
    // of dangling.
    QPointer<QWidget> first = Toast::currentView();
    QVERIFY(first);
    QCOMPARE(Toast::currentDurationMs(), 4000);
    QVERIFY(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Toast::show gets no window as an argument, so this proves that it found the one on screen by
    // itself.
    QCOMPARE(first->parentWidget(), &window);
    QVERIFY(first->geometry().top() >= 40 && first->geometry().top() <= 50);

    Toast::show(QStringLiteral("Saved"));
    QWidget *second = Toast::currentView();
    QVERIFY(second && second != first.data());
    // Either outcome will do: the old view is deleted already, or it still exists but is hidden.
    QVERIFY(!first || !first->isVisible());
    QCOMPARE(Toast::currentDurationMs(), 2000);
    // The toast lives for 2000 ms, so 3000 leaves a second to spare. Had the 4000 ms of the first
    // toast been kept, this would time out.
    QTRY_VERIFY_WITH_TIMEOUT(!Toast::currentView(), 3000);
}

namespace {
// Queues the close with a zero timer, so that it runs when the event loop turns, by which time the
// caller is waiting for the page. A QCoro task starts at once, so the timer is set even though the
// caller drops the returned task. The lambda copies host and result because it outlives the
// coroutine.
QCoro::Task<QVariant> closeLater(ScreenContext host, QVariant result) {
    QTimer::singleShot(0, [host, result] { host->close(result); });
    co_return QVariant();
}
} // namespace

void TestShell::pushCompletesWithTheResultOfThePage() {
    MainPage window(InitAppData{QStringLiteral("/")});
    Navigator *nav = window.navigator();
    QCOMPARE(Navigator::current(), nav);
    // The window starts with one page, which cannot be popped; this push makes it two. The task
    // stays pending until the new page closes.
    auto pending = nav->push({QStringLiteral("/"), {}});
    QCOMPARE(nav->pages().size(), 2);
    QVERIFY(nav->canPop(nav->top()));
    QVERIFY(!nav->canPop(nav->pages().first()));
    closeLater(nav->top()->host(), QVariant(QStringLiteral("REFRESH")));
    // Tasks can only be moved, hence std::move. The wait has to turn the event loop, or the queued
    // close would not run.
    QCOMPARE(waitForTask(std::move(pending)), QVariant(QStringLiteral("REFRESH")));
    QCOMPARE(nav->pages().size(), 1);
}

// Replacing all pages must still complete the tasks of the removed ones, here with an invalid
// QVariant, or whoever awaits them would hang.
void TestShell::pushAndRemoveAllCompletesThePagesBelow() {
    MainPage window(InitAppData{QStringLiteral("/")});
    Navigator *nav = window.navigator();
    auto below = nav->push({QStringLiteral("/"), {}});
    auto top = nav->pushAndRemoveAll({kRouteGenList, GenListArguments{}});
    QCOMPARE(nav->pages().size(), 1);
    QCOMPARE(nav->top()->settings().name, QString(kRouteGenList));
    QVERIFY(!waitForTask(std::move(below)).isValid());
    // The new page is still open, so its own task has no result yet.
    QVERIFY(!top.isReady());
}

void TestShell::hostOfAClosedPageDoesNothing() {
    MainPage window(InitAppData{QStringLiteral("/")});
    Navigator *nav = window.navigator();
    auto pending = nav->push({QStringLiteral("/"), {}});
    // The handle is copied out of the page and used after the page has gone, so it must stay
    // usable on its own.
    const ScreenContext host = nav->top()->host();
    QVERIFY(host->isShown());
    host->close(QVariant(1));
    QVERIFY(!host->isShown());
    // A second close must neither replace the result 1 nor close the first page, which is now on
    // top.
    host->close(QVariant(2));
    QCOMPARE(nav->pages().size(), 1);
    QCOMPARE(waitForTask(std::move(pending)), QVariant(1));
    // A push through the host of a closed page completes with an invalid value and opens nothing.
    QVERIFY(!waitForTask(host->push(QString(kRouteGenForm), RouteArguments())).isValid());
    QCOMPARE(nav->pages().size(), 1);
}

void TestShell::textKeepsItsLineLimitWithAnEllipsis_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("cut");
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    QTest::newRow("fits in one line") << "Saved" << 2 << 1 << false;
    // -1 stands for "more than one line but below the limit", since the exact number depends on
    // the font.
    QTest::newRow("wraps within the limit") << words << 10 << -1 << false;
    QTest::newRow("cut at the second line") << words << 2 << 2 << true;
    QTest::newRow("one line only") << words << 1 << 1 << true;
    // The line breaks alone make three lines here, whatever the width, so a limit of 2 cuts the
    // text.
    QTest::newRow("line breaks count") << "a\nb\nc" << 2 << 2 << true;
}

void TestShell::textKeepsItsLineLimitWithAnEllipsis() {
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    const QFont font = Theme::font(16, 300);
    // Wide enough for about four of the words.
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("three four five six"));
    const QStringList lines = AppText::wrappedLines(font, text, width, maxLines);
    QFETCH(int, lineCount);
    if (lineCount < 0) // several lines, fewer than the limit
        QVERIFY(lines.size() > 1 && lines.size() < maxLines);
    else
        QCOMPARE(int(lines.size()), lineCount);
    QFETCH(bool, cut);
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
    // The ellipsis has to fit within the width too, so the cut line is measured along with the
    // others. The 0.01 absorbs rounding.
    for (const QString &line : lines)
        QVERIFY2(QFontMetricsF(font).horizontalAdvance(line) <= width + 0.01, qPrintable(line));

    AppText view(text, TextType::primary);
    view.setMaxLines(maxLines);
    const QMargins m = view.contentsMargins();
    // int(width) drops the fraction, and the extra 1 makes up for it; a narrower view could wrap a
    // word earlier and need another line.
    QCOMPARE(view.heightForWidth(int(width) + m.left() + m.right() + 1),
             int(lines.size()) * view.fontMetrics().lineSpacing() + m.top() + m.bottom());
}

void TestShell::localeInstallsQtTranslations_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("French (Belgium)") << "fr"
                                      << "BE"
                                      << "Annuler";
    QTest::newRow("Dutch (Belgium)") << "nl"
                                     << "BE"
                                     << "Annuleren";
    QTest::newRow("English") << "en"
                             << ""
                             << "Cancel";
}

void TestShell::localeInstallsQtTranslations() {
    QFETCH(QString, language);
    QFETCH(QString, country);
    AppStart::applyLocale({language, country});
    // A default-constructed QLocale is the application's default, so this shows that applyLocale
    // has replaced it.
    QCOMPARE(QLocale().name().left(2), language);
    if (!country.isEmpty())
        QCOMPARE(QLocale().name(), language + u'_' + country);
    // The standard buttons of Qt's own dialogs.
    QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // Button texts may carry an & that marks their shortcut key, which is not part of the word
    // compared.
    cancel.remove(u'&');
    QTEST(cancel, "cancel");
    // The default locale and the installed translations outlast this test, so English is put back
    // for the next one.
    AppStart::applyLocale({QStringLiteral("en"), QString()});
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
