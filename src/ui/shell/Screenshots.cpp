/*
 * Drives a real main window through a fixed series of screens and saves a picture of each. Two
 * sample forms supply the controls; render() registers each one before pushing a form page that
 * names it as its table. Since pages load asynchronously, each step waits for its page by running
 * the event loop, then grabs the window. The steps share one window and build on each other's page
 * stack, so their order matters, and the first failure ends the run with false. A QApplication
 * must exist before the call.
 */
#include "shell/Screenshots.h"

#include "form/GenFormPage.h"
#include "forms/Field.h"
#include "forms/GenListForm.h"
#include "shell/MainPage.h"
#include "shell/MessageDialog.h"
#include "shell/Navigator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// A company-like form: a stick with a row of three fields between two single lines, and a second
// stick with a field in error.
class StickSample : public GenListForm {
public:
    StickSample() : GenListForm(QStringLiteral("StickSample")) { canDelete = true; }

    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        // The controls are listed in display order, and the begin and finish calls nest: a row
        // opens and closes inside its stick.
        GenControls c;
        Field::beginStick(c);
        c << GenControl::textField(QStringLiteral("name"), QStringLiteral("Brasserie du Parc"),
                                   QStringLiteral("Name *"), {.isNotEmpty = true, .maxLength = 50});
        Field::beginRow(c);
        c << GenControl::textField(QStringLiteral("street"), QStringLiteral("Rue Royale 12"),
                                   QStringLiteral("Street"));
        c << GenControl::textField(QStringLiteral("zip"), QStringLiteral("1000"),
                                   QStringLiteral("Postal code"));
        c << GenControl::textField(QStringLiteral("city"), QStringLiteral("Brussels"),
                                   QStringLiteral("City"));
        Field::finishRow(c);
        c << GenControl::textField(QStringLiteral("email"), QStringLiteral("info@brasserie.example"),
                                   QStringLiteral("E-mail"), {.isEmail = true});
        Field::finishStick(c);
        c << Field::separator(QString());
        Field::beginStick(c);
        Field::beginRow(c);
        c << GenControl::textField(QStringLiteral("vatNumber"), QStringLiteral("BE0123"),
                                   QStringLiteral("VAT number"));
        // Required and empty, so validating the form puts this field in error.
        c << GenControl::textField(QStringLiteral("phone"), QString(), QStringLiteral("Phone *"),
                                   {.isNotEmpty = true});
        Field::finishRow(c);
        c << Field::booleanControl(true, QStringLiteral("isActive"), QStringLiteral("Active"));
        Field::finishStick(c);
        // Kept in a variable because showButtons is set on the control after it is made.
        auto discount = GenControl::textField(QStringLiteral("discount"), QStringLiteral("2.0"),
                                              QStringLiteral("Discount %"), {.isNumeric = true});
        discount->showButtons = true;
        c << discount;
        c << GenControl::buttonSave();
        co_return c;
    }
};

// A form taller than the window: thirty fields in sticks of rows, one of them required and empty.
class LongSample : public GenListForm {
public:
    LongSample() : GenListForm(QStringLiteral("LongSample")) {}

    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        GenControls c;
        for (int group = 0; group < 5; ++group) {
            c << Field::separator(QStringLiteral("Group %1").arg(group + 1));
            Field::beginStick(c);
            for (int i = 0; i < 6; ++i) {
                // Numbers the fields 1 to 30 across the groups: group 2 with i = 3 gives 2 * 6 + 3
                // + 1 = 16.
                const int n = group * 6 + i + 1;
                // Of the six fields in a group, i = 0 and i = 3 stand alone, while 1 with 2 and 4
                // with 5 share a row. That makes four lines per group.
                if (i % 3 == 1)
                    Field::beginRow(c);
                const bool required = n == 16;
                c << GenControl::textField(QStringLiteral("field%1").arg(n),
                                           required ? QString() : QStringLiteral("Value %1").arg(n),
                                           QStringLiteral("Field %1").arg(n) +
                                               (required ? QStringLiteral(" *") : QString()),
                                           {.isNotEmpty = required});
                if (i % 3 == 2)
                    Field::finishRow(c);
            }
            Field::finishStick(c);
        }
        co_return c;
    }
};

bool waitFor(const std::function<bool()> &done) {
    // Gives up after five seconds, so a page that fails to load makes the run fail instead of
    // hang.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met during the last round of events still counts.
    return done();
}

bool shoot(MainPage &window, const QString &file) {
    // The top page must be a form page that has finished loading and has its column; before that
    // the grab would show an unfinished screen.
    auto built = [&window] {
        auto *page = qobject_cast<GenFormPage *>(window.navigator()->top());
        return page && !page->isLoading() && page->column();
    };
    if (!waitFor(built))
        return false;
    // Lets layout and repaint work that is still queued run before the grab.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return window.grab().save(file);
}
} // namespace

bool Screenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    GenListForm::registerForm(std::make_shared<StickSample>());

    MainPage window(InitAppData{QStringLiteral("/login")});
    // The window counts as shown, so it is laid out and can be grabbed, but it does not appear on
    // the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(900, 640);
    window.show();
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("login.png"))))
        return false;

    GenFormArguments arguments;
    // The sample forms ignore the ids they are given, so this number picks no record.
    arguments.objectId = 7;
    arguments.title = QStringLiteral("Company");
    arguments.tableName = QStringLiteral("StickSample");
    window.navigator()->push({kRouteGenForm, arguments});
    // Waits for the second page above the login page. Without this, shoot() could find the login
    // form still on top, already loaded, and take the wrong picture.
    if (!waitFor([&window] { return window.navigator()->pages().size() == 2; }))
        return false;
    // Called for its waiting: the picture shows the form before validation and is removed below.
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("ignored.png"))))
        return false;
    // Leave the phone field empty to show a field in error.
    auto *page = qobject_cast<GenFormPage *>(window.navigator()->top());
    page->formKey()->validate();
    QCoreApplication::processEvents();
    QFile::remove(QDir(directory).filePath(QStringLiteral("ignored.png")));
    if (!window.grab().save(QDir(directory).filePath(QStringLiteral("stick-form.png"))))
        return false;

    // The pop-up of a failed action, at its natural size.
    MessageDialog *dialog = MessageDialog::showMessage(
        page, QStringLiteral("The cloud refused the company: the VAT number is already used."));
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->adjustSize();
    QCoreApplication::processEvents();
    if (!dialog->grab().save(QDir(directory).filePath(QStringLiteral("popup-ok.png"))))
        return false;
    // Closes the pop-up before the next form is pushed.
    dialog->accept();

    // A long form in a short window, scrolled halfway, with a field in error.
    GenListForm::registerForm(std::make_shared<LongSample>());
    window.resize(900, 500);
    // The arguments are used again with only the table and title changed.
    arguments.tableName = QStringLiteral("LongSample");
    arguments.title = QStringLiteral("Long form");
    window.navigator()->push({kRouteGenForm, arguments});
    // The picture saved here shows the top of the form; the grab at the end overwrites it under
    // the same name.
    if (!waitFor([&window] { return window.navigator()->pages().size() == 3; }) ||
        !shoot(window, QDir(directory).filePath(QStringLiteral("long-form-scrolled.png"))))
        return false;
    auto *longPage = qobject_cast<GenFormPage *>(window.navigator()->top());
    longPage->formKey()->validate();
    auto *scroll = longPage->findChild<QScrollArea *>(QStringLiteral("formScroll"));
    // Half of the range, rounded down: a maximum of 701 scrolls to 350.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    return window.grab().save(QDir(directory).filePath(QStringLiteral("long-form-scrolled.png")));
}
