/*
 * Builds pop-up dialogs without a nested event loop and lets coroutines wait for their end.
 * showPopup stacks the title and the given content in a new dialog and returns it while it is
 * still open; showPopupMessage reuses it with an OK button as the content. A caller passes the
 * returned dialog to dialogResult, which turns either its finished signal or its destruction into
 * one result code.
 */
#include "controls/Popup.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "look/AppText.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Carries a dialog's end to its waiter, also when the dialog is destroyed without finishing.
class DialogEnd : public QObject {
    Q_OBJECT
signals:
    void ended(int result);
};
} // namespace

QDialog *showPopup(QWidget *context, const QString &title, QWidget *content) {
    QWidget *parent = context ? context->window() : nullptr;
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("popup"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Orvane"));
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, Qt::white);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);

    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    if (!title.isEmpty()) {
        auto *text = new AppText(title, TextType::primary);
        text->setObjectName(QStringLiteral("popupTitle"));
        text->setMaxLines(10);
        text->setTextAlign(GenTextAlign::center);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    if (content)
        column->addWidget(content);
    dialog->open();
    return dialog;
}

QDialog *showPopupMessage(QWidget *context, const QString &text) {
    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto *ok = new Button(Button::Type::other, QStringLiteral("btnOk"), TS::l(QStringLiteral("OK")));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    // The row is built without a parent; adding it to the dialog's layout hands its ownership to
    // the dialog.
    QDialog *dialog = showPopup(context, text, row);
    QPointer<QDialog> shown(dialog);
    ok->setClickHandler([shown] {
        if (shown)
            shown->accept();
    });
    ok->setFocus();
    return dialog;
}

QCoro::Task<int> dialogResult(QPointer<QDialog> dialog) {
    if (!dialog)
        co_return QDialog::Rejected;
    DialogEnd end;
    // Start waiting before the dialog finishes: a later waiter would see only the destruction and
    // get Rejected, whatever was clicked.
    QObject::connect(dialog, &QDialog::finished, &end, &DialogEnd::ended);
    // In a normal close finished comes first and its code resumes the waiter. end is the receiver,
    // so both connections go with it.
    QObject::connect(dialog, &QObject::destroyed, &end, [&end] { emit end.ended(QDialog::Rejected); });
    auto ended = qCoro(&end, &DialogEnd::ended);
    const int result = co_await std::move(ended);
    co_return result;
}

#include "Popup.moc"
