#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class AppText;
class Button;
class QLineEdit;

// Asks for the password again when the cloud no longer knows the session, over whatever page is
// shown: the user name filled in, Enter signs in, Escape leaves it for later (the indicator of the
// title bar opens it again). Nothing waiting in the store is lost either way; a successful
// sign-in resumes the synchronization. At most one is open in a window.
class SignInAgainDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the window's dialog, or brings back the one already open.
    static SignInAgainDialog *open(QWidget *window);

    QString errorText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit SignInAgainDialog(QWidget *window);
    void submit();
    QCoro::Task<> signIn(QString password);

    QLineEdit *m_password;
    AppText *m_error;
    Button *m_signIn;
    bool m_busy = false;
};
