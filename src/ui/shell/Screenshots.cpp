#include "shell/Screenshots.h"

#include "form/GenFormPage.h"
#include "forms/Field.h"
#include "forms/GenListForm.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

namespace {
// A company-like form: a stick with a row of three fields between two single lines, and a second
// stick with a field in error.
class StickSample : public GenListForm {
public:
    StickSample() : GenListForm(QStringLiteral("StickSample")) { canDelete = true; }

    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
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
        c << GenControl::textField(QStringLiteral("phone"), QString(), QStringLiteral("Phone *"),
                                   {.isNotEmpty = true});
        Field::finishRow(c);
        c << Field::booleanControl(true, QStringLiteral("isActive"), QStringLiteral("Active"));
        Field::finishStick(c);
        auto discount = GenControl::textField(QStringLiteral("discount"), QStringLiteral("2.0"),
                                              QStringLiteral("Discount %"), {.isNumeric = true});
        discount->showButtons = true;
        c << discount;
        c << GenControl::buttonSave();
        co_return c;
    }
};

bool waitFor(const std::function<bool()> &done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool shoot(MainPage &window, const QString &file) {
    auto built = [&window] {
        auto *page = qobject_cast<GenFormPage *>(window.navigator()->top());
        return page && !page->isLoading() && page->column();
    };
    if (!waitFor(built))
        return false;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return window.grab().save(file);
}
} // namespace

bool Screenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    GenListForm::registerForm(std::make_shared<StickSample>());

    MainPage window(InitAppData{QStringLiteral("/login")});
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(900, 640);
    window.show();
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("login.png"))))
        return false;

    GenFormArguments arguments;
    arguments.objectId = 7;
    arguments.title = QStringLiteral("Company");
    arguments.tableName = QStringLiteral("StickSample");
    window.navigator()->push({kRouteGenForm, arguments});
    if (!waitFor([&window] { return window.navigator()->pages().size() == 2; }))
        return false;
    if (!shoot(window, QDir(directory).filePath(QStringLiteral("ignored.png"))))
        return false;
    // Leave the phone field empty to show a field in error.
    auto *page = qobject_cast<GenFormPage *>(window.navigator()->top());
    page->formKey()->validate();
    QCoreApplication::processEvents();
    QFile::remove(QDir(directory).filePath(QStringLiteral("ignored.png")));
    return window.grab().save(QDir(directory).filePath(QStringLiteral("stick-form.png")));
}
