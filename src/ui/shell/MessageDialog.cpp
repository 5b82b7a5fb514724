/*
 * Builds a window-modal pop-up with one or two buttons and shows it through two static functions
 * that return at once. The answer arrives by callback: OK accepts and then runs onConfirmed, while
 * CANCEL just rejects.
 */
#include "shell/MessageDialog.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "look/AppText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MessageDialog::MessageDialog(QWidget *parent, const QString &message, bool question,
                             std::function<void()> onConfirmed)
    : QDialog(parent), m_text(message) {
    setObjectName(QStringLiteral("messageDialog"));
    // The dialog deletes itself when closed, so a pointer returned by showMessage() or
    // showQuestion() must not be used after that without a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Orvane"));
    setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto *label = new AppText(message, TextType::primary, this);
    label->setObjectName(QStringLiteral("messageText"));
    label->setMaxLines(20);
    label->setTextAlign(GenTextAlign::left);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    column->addLayout(buttons);
    auto *ok = new Button(Button::Type::other, QStringLiteral("btnOk"), TS::l(QStringLiteral("OK")), this);
    // The confirmation runs after the pop-up is gone: it may close the page below.
    QPointer<MessageDialog> self(this);
    // The handler holds its own copy of the callback, which may be empty, as it is for a plain
    // message. Escape goes through QDialog's reject() and so never runs it.
    ok->setClickHandler([self, onConfirmed] {
        if (self)
            self->accept();
        if (onConfirmed)
            onConfirmed();
    });
    buttons->addStretch();
    buttons->addWidget(ok);
    if (question) {
        auto *cancel = new Button(Button::Type::other, QStringLiteral("btnCancel"),
                                  TS::l(QStringLiteral("CANCEL")), this);
        cancel->setClickHandler([self] {
            if (self)
                self->reject();
        });
        buttons->addWidget(cancel);
    }
    buttons->addStretch();
    // Lets the keyboard answer OK straight away, for a question too.
    ok->setFocus();
}

MessageDialog *MessageDialog::showMessage(QWidget *parent, const QString &message) {
    auto *dialog = new MessageDialog(parent, message, false, {});
    dialog->open();
    return dialog;
}

MessageDialog *MessageDialog::showQuestion(QWidget *parent, const QString &message,
                                           std::function<void()> onConfirmed) {
    auto *dialog = new MessageDialog(parent, message, true, std::move(onConfirmed));
    dialog->open();
    return dialog;
}
