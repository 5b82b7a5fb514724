#include "UiTestSupport.h"

#include "CloudServerProcess.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include "controls/ControlView.h"
#include "form/ControlsColumn.h"

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace uitest {

QWidget *viewOf(QWidget *root, const QString &fieldName) {
    if (!root)
        return nullptr;
    QList<ControlsColumn *> columns = root->findChildren<ControlsColumn *>();
    if (auto *self = qobject_cast<ControlsColumn *>(root))
        columns.prepend(self);
    for (ControlsColumn *column : columns) {
        if (QWidget *view = column->viewFor(fieldName))
            return view;
    }
    return nullptr;
}

QWidget *fieldEditor(QWidget *root, const QString &fieldName) {
    QWidget *view = viewOf(root, fieldName);
    if (auto *control = qobject_cast<ControlView *>(view))
        return control->focusTarget();
    return view;
}

QLineEdit *lineEditor(QWidget *root, const QString &fieldName) {
    return qobject_cast<QLineEdit *>(fieldEditor(root, fieldName));
}

bool click(QWidget *widget) {
    // A widget added to a shown window appears with the next turn of the event loop.
    if (!widget || !QTest::qWaitFor([widget] { return widget->isVisible(); }))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

bool typeInto(QWidget *root, const QString &fieldName, const QString &text) {
    QWidget *editor = fieldEditor(root, fieldName);
    if (!editor)
        return false;
    editor->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(editor, text);
    return true;
}

bool signIn(GenFormPage *login, const QString &userName, const QString &password) {
    QLineEdit *name = lineEditor(login, QStringLiteral("userName"));
    if (!name)
        return false;
    name->clear();
    return typeInto(login, QStringLiteral("userName"), userName) &&
           typeInto(login, QStringLiteral("password"), password) &&
           click(login->findChild<Button *>(QStringLiteral("login_button")));
}

QString startCloud(std::unique_ptr<CloudServerProcess> &server, const QString &dataDirectory, int seed) {
    LocalStoreService::setDataDirectory(dataDirectory);
    const QString failure = CloudServerProcess::startForSession(server, seed);
    if (failure.isEmpty())
        AppStart::registerScreens();
    return failure;
}

bool endSession(std::unique_ptr<MainPage> &window) {
    window.reset();
    const bool finished = BackgroundWorker::waitForAll();
    LocalStoreExport::cancelPendingRetry();
    waitForTask(SessionService::logout());
    return finished;
}

bool pickDropdownItem(QComboBox *dropdown, const QString &text) {
    if (!dropdown)
        return false;
    const int index = dropdown->findText(text);
    if (index < 0)
        return false;
    // As a click in the list does: the index changes and the user's choice is signalled.
    dropdown->setCurrentIndex(index);
    emit dropdown->activated(index);
    dropdown->hidePopup();
    return true;
}

bool pickDate(QCalendarWidget *calendar, QDate date) {
    if (!calendar || !date.isValid() || date < calendar->minimumDate() || date > calendar->maximumDate())
        return false;
    calendar->setSelectedDate(date);
    emit calendar->clicked(date);
    emit calendar->activated(date);
    return true;
}

void scrollToEnd(QAbstractScrollArea *area) {
    if (!area)
        return;
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
}

QStringList cardTitles(QWidget *root) {
    QList<QLabel *> titles =
        root ? root->findChildren<QLabel *>(QStringLiteral("cardTitle")) : QList<QLabel *>();
    std::stable_sort(titles.begin(), titles.end(), [root](const QLabel *a, const QLabel *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    QStringList texts;
    for (const QLabel *title : titles)
        texts << title->text();
    return texts;
}

QImage grabImage(QWidget *widget) {
    QImage image = widget->grab().toImage();
    image.setDevicePixelRatio(1);
    return image;
}

QColor pixelAt(QWidget *widget, QPoint point) {
    return grabImage(widget).pixelColor(point);
}

} // namespace uitest
