/*
 * Asks for the password of the current session in a window-modal dialog and passes it to
 * SessionRenewal. open() finds the window's dialog or builds one. The button and Enter both lead
 * to submit(), which turns away an empty password and otherwise starts the signIn() coroutine.
 * While that waits, m_busy keeps a second attempt from starting. Its result is a text: empty
 * accepts the dialog, anything else goes to the error line and the password can be typed again.
 */
#include "shell/SignInAgainDialog.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "look/AppText.h"
#include "screens/SessionRenewal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kObjectName = "signInAgainDialog";
constexpr int kWidth = 480;
} // namespace

SignInAgainDialog *SignInAgainDialog::open(QWidget *window) {
    // The lookup relies on the object name the constructor sets; searching direct children leaves
    // out a dialog that belongs to some window nested below this one.
    auto *dialog =
        window->findChild<SignInAgainDialog *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new SignInAgainDialog(window);
        // The qualified name is needed, because the static open(QWidget *) hides the one inherited
        // from QDialog. This call returns at once; it does not wait for the dialog to finish.
        dialog->QDialog::open();
    }
    dialog->raise();
    dialog->activateWindow();
    dialog->m_password->setFocus();
    return dialog;
}

SignInAgainDialog::SignInAgainDialog(QWidget *window) : QDialog(window) {
    setObjectName(QLatin1String(kObjectName));
    // A closed dialog is destroyed, so the next open() builds a new one and reads the user name
    // afresh. It is also why signIn() may find the dialog gone.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TS::l(QStringLiteral("Sign in again")));
    setWindowModality(Qt::WindowModal);
    const QString userName = SessionRenewal::instance().userName();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto *message = new AppText(
        TS::l(QStringLiteral("The cloud no longer knows your session. Enter your password to go on "
                             "synchronizing; your edits wait in the meantime.")),
        TextType::primary, this);
    message->setObjectName(QStringLiteral("signInAgainText"));
    message->setMaxLines(6);
    message->setTextAlign(GenTextAlign::left);
    // A dialog takes the height its layout asks for without wrapping: the message's lines are
    // counted at the dialog's width.
    setFixedWidth(kWidth);
    // 48 is the left and right margin of the column together, 24 + 24, which leaves 432 pixels for
    // the text.
    message->setMinimumHeight(message->heightForWidth(kWidth - 48));
    column->addWidget(message);

    auto *fields = new QFormLayout;
    auto *user = new QLineEdit(userName, this);
    user->setObjectName(QStringLiteral("userName"));
    // Another user would be another session: this one only gets a new token.
    user->setReadOnly(true);
    user->setAccessibleName(TS::l(QStringLiteral("User name")));
    fields->addRow(TS::l(QStringLiteral("User name")), user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(TS::l(QStringLiteral("Password")));
    fields->addRow(TS::l(QStringLiteral("Password")), m_password);
    column->addLayout(fields);

    m_error = new AppText(QString(), TextType::error, this);
    m_error->setObjectName(QStringLiteral("signInAgainError"));
    m_error->setMaxLines(4);
    m_error->setTextAlign(GenTextAlign::left);
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    column->addLayout(buttons);
    m_signIn = new Button(Button::Type::main, QStringLiteral("btnSignInAgain"),
                          TS::l(QStringLiteral("Sign in")), this);
    m_signIn->setClickHandler([this] { submit(); });
    auto *later =
        new Button(Button::Type::other, QStringLiteral("btnLater"), TS::l(QStringLiteral("Later")), this);
    later->setClickHandler([this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(m_signIn);
    buttons->addWidget(later);
    buttons->addStretch();
    m_password->setFocus();
}

QString SignInAgainDialog::errorText() const {
    // A new attempt hides the label but leaves the old text in it, so visibility decides whether
    // there is an error to report.
    return m_error->isVisible() ? m_error->text() : QString();
}

void SignInAgainDialog::keyPressEvent(QKeyEvent *event) {
    // Key_Return is the main key, Key_Enter the one of the keypad.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QDialog::keyPressEvent(event); // Escape: later
}

void SignInAgainDialog::submit() {
    // Enter arrives here even while the button is disabled, so this flag is what prevents two
    // attempts at once.
    if (m_busy)
        return;
    QString password = m_password->text();
    if (password.isEmpty()) {
        m_error->setText(TS::l(QStringLiteral("Enter your password.")));
        m_error->show();
        return;
    }
    // Left to run: the dialog's pointer is checked after every wait.
    [[maybe_unused]] auto running = signIn(std::move(password));
}

QCoro::Task<> SignInAgainDialog::signIn(QString password) {
    // The user can choose "Later" during the wait, which destroys the dialog. The guarded pointer
    // lives in the coroutine, not in the dialog, so it can still be asked afterwards.
    QPointer<SignInAgainDialog> self(this);
    m_busy = true;
    m_signIn->setButtonEnabled(false);
    m_error->hide();
    auto signingIn = SessionRenewal::instance().signIn(std::move(password));
    const QString error = co_await signingIn;
    // No member may be touched before this test: with the dialog gone, even resetting m_busy would
    // write to freed memory.
    if (!self)
        co_return;
    m_busy = false;
    m_signIn->setButtonEnabled(true);
    if (error.isEmpty()) {
        m_password->clear();
        accept();
        co_return;
    }
    m_error->setText(error);
    m_error->show();
    // With the refused password selected, typing replaces it.
    m_password->selectAll();
    m_password->setFocus();
}
