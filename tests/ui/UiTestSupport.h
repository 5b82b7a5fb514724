/*
 * Provides a scripted screen definition and the inline helpers that open it in a window and wait
 * for it. A test fills a ScriptedForm, registers it, opens it with pushForm under its name, and
 * calls waitForForm before it reads the page through topForm. The counters then tell how often the
 * page asked for controls or saved.
 */
#pragma once

#include "controls/Button.h"
#include "form/ControlsColumn.h"
#include "form/GenFormPage.h"
#include "forms/GenListForm.h"
#include "shell/MainPage.h"
#include "shell/MessageDialog.h"
#include "shell/Navigator.h"

#include <QApplication>
#include <QtTest>
#include <functional>

// A screen definition whose controls, properties and answers a test sets.
class ScriptedForm : public GenListForm {
public:
    explicit ScriptedForm(const QString &name) : GenListForm(name) {}

    std::function<GenControls()> makeControls;
    int getControlsCalls = 0;
    int saveCalls = 0;
    qint64 saveAnswer = 0;
    qint64 deleteAnswer = 0;
    QString failure;

    // makeControls runs again at each request, so a test can change what a reload shows. Left
    // unset, the form is empty.
    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        ++getControlsCalls;
        co_return makeControls ? makeControls() : GenControls{};
    }
    // An answer of 0 means failure and puts failure into lastError; another answer, say 7, clears
    // it, so an earlier error does not linger.
    QCoro::Task<qint64> genFormSave(GenControls, qint64, qint64) override {
        ++saveCalls;
        lastError = saveAnswer == 0 ? failure : QString();
        co_return saveAnswer;
    }
    QCoro::Task<qint64> genFormDelete(qint64) override {
        lastError = deleteAnswer == 0 ? failure : QString();
        co_return deleteAnswer;
    }
};

namespace uitest {

inline GenFormPage *topForm(MainPage &window) {
    return qobject_cast<GenFormPage *>(window.navigator()->top());
}

// Waits until the top page is a form whose controls are laid out.
inline bool waitForForm(MainPage &window) {
    return QTest::qWaitFor([&window] {
        GenFormPage *page = topForm(window);
        return page && !page->isLoading() && page->column();
    });
}

inline MessageDialog *waitForDialog(QWidget *parent) {
    MessageDialog *dialog = nullptr;
    // The dialog is searched again at each check, since it may be created during the wait. One
    // that exists but stays hidden ends as null.
    const bool shown = QTest::qWaitFor([&] {
        dialog = parent->findChild<MessageDialog *>();
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// Opens a form of the given definition in a shown window, on top of an empty page.
inline void pushForm(MainPage &window, const QString &tableName, qint64 objectId = 0) {
    GenFormArguments arguments;
    arguments.objectId = objectId;
    arguments.title = QStringLiteral("Title");
    arguments.tableName = tableName;
    window.navigator()->push({kRouteGenForm, arguments});
}

inline GenFormArguments formArguments(const QString &tableName, qint64 objectId = 0) {
    GenFormArguments arguments;
    arguments.objectId = objectId;
    arguments.title = QStringLiteral("Title");
    arguments.tableName = tableName;
    return arguments;
}

} // namespace uitest
