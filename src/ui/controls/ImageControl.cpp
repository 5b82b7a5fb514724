/*
 * Shows an image and lets the user replace it by a click or a key. Both start runPick, which first
 * gives a plug-in or callback its turn, then awaits a file dialog and stores the chosen path. The
 * view is checked again after each wait that is followed by its use.
 */
#include "controls/ImageControl.h"

#include "controls/ImageView.h"
#include "controls/PluginRegister.h"
#include "controls/Popup.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

ImageControl::ImageControl(ControlInputs given, QWidget *parent) : DisplayControl(std::move(given), parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_view = new ImageView;
    // Mouse events pass through the picture to this widget, which handles the click.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QVariant &source = control().initialValue;
    m_view->setSource(source.isValid() ? source.toString() : QString());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view, 0, Qt::AlignLeft);
}

QWidget *ImageControl::focusTarget() const {
    return const_cast<ImageControl *>(this);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing the button outside the widget cancels the click.
    if (rect().contains(event->position().toPoint()))
        startTask(pickImage());
}

void ImageControl::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        startTask(pickImage());
        return;
    }
    DisplayControl::keyPressEvent(event);
}

QCoro::Task<> ImageControl::pickImage() {
    return runPick(this);
}

QCoro::Task<> ImageControl::runPick(QPointer<ImageControl> self) {
    const QString table = self->inputs().arguments.tableName;
    const QString field = self->control().fieldName;
    if (PluginRegister::isRegisteredValidate(table, field, true)) {
        // The plug-in and the callback have their say; picking goes on.
        auto validating = validateAndShow(self.data(), {.before = BeforePlugin::runsFirst});
        co_await validating;
    } else if (self->control().validate) {
        // A callback without a "before" plug-in takes the place of picking: it runs, its message
        // is shown and no file dialog opens.
        auto validating = validateAndShow(self.data(), {});
        co_await validating;
        co_return;
    }
    if (!self)
        co_return;
    // The dialog's parent is the window, not this view, so the dialog can outlive the view in a
    // rebuild.
    auto *picker = new QFileDialog(self->window(), QString(), QString(),
                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    picker->setObjectName(QStringLiteral("imagePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setFileMode(QFileDialog::ExistingFile);
    picker->setWindowModality(Qt::WindowModal);
    QString chosen;
    // The path lands in a local of the waiting coroutine; with self as context, the connection
    // ends if the view is destroyed.
    QObject::connect(picker, &QFileDialog::fileSelected, self,
                     [&chosen](const QString &file) { chosen = file; });
    picker->open();
    auto closing = dialogResult(picker);
    const int result = co_await closing;
    // Cancelling leaves the control's value and the picture as they were.
    if (!self || result != QDialog::Accepted || chosen.isEmpty())
        co_return;
    self->m_picked = chosen;
    self->control().value = chosen;
    self->m_view->setSource(chosen);
}
