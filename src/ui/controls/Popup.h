#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

// showPopup: a modal dialog on a white background holding the content, with the title centred
// above it when one is given. Window-modal without blocking, so that the page's coroutines go on;
// the dialog deletes itself when closed.
QDialog *showPopup(QWidget *context, const QString &title, QWidget *content);

// A message as the title of a pop-up with one "OK" button that closes it.
QDialog *showPopupMessage(QWidget *context, const QString &text);

// Waits until the dialog is closed: its result code, Rejected when it was destroyed first.
QCoro::Task<int> dialogResult(QPointer<QDialog> dialog);
