#pragma once

#include <QDialog>
#include <functional>

// The pop-up of the form actions: a message with "OK", or a question with "OK" and "CANCEL".
// Shown window-modal without blocking, so that the page's coroutines go on meanwhile.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    static MessageDialog *showMessage(QWidget *parent, const QString &message);
    static MessageDialog *showQuestion(QWidget *parent, const QString &message,
                                       std::function<void()> onConfirmed);

    QString message() const { return m_text; }

private:
    MessageDialog(QWidget *parent, const QString &message, bool question, std::function<void()> onConfirmed);

    QString m_text;
};
