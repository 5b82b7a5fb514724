/*
 * Shows a form field as a cell with its value as text and edits its inner controls in a dialog.
 * showPop hands copies of these controls to the dialog, and close writes their values back to the
 * originals when OK was pressed. Both buttons then run the validation, whose answer decides
 * whether the dialog closes. The coroutines hold the control through a QPointer and test it again
 * after each wait, since it may be deleted meanwhile.
 */
#include "form/PopUpFormControl.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "controls/PickerCell.h"
#include "controls/Popup.h"
#include "form/ControlsColumn.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 500;

// Copies the control objects, not just the pointers, so edits don't reach the originals. Null
// entries keep their place because close pairs copies and originals by index.
GenControls copies(const GenControls &controls) {
    GenControls copied;
    for (const GenControlPtr &control : controls)
        copied << (control ? std::make_shared<GenControl>(*control) : nullptr);
    return copied;
}
} // namespace

PopUpFormControl::PopUpFormControl(ControlInputs given, QWidget *parent)
    : ControlView(std::move(given), parent), m_subFormState(new FormState(this)) {
    const GenControl &c = control();
    m_cell = new PickerCell(Theme::fontOf(c.textStyle, 16, 400), AppText::alignmentOf(c.textAlign),
                            QMargins(13, 24, 24, 0), true);
    m_cell->setTextColor(Theme::colorOf(c.textStyle, kColorBlack));
    m_cell->setText(summary());
    m_cell->setAccessibleName(c.label);
    connect(m_cell, &PickerCell::activated, this, &PopUpFormControl::showPop);
    // The handler reads m_frame when the signal arrives, so connecting before m_frame is assigned
    // below works as long as no focus change comes in between.
    connect(m_cell, &PickerCell::focusChanged, this, [this](bool focused) {
        // A hidden control passes the focus on, so that tabbing doesn't stop at a field the user
        // can't see.
        if (focused && !control().isVisible) {
            focusNextChild();
            return;
        }
        m_frame->setFillColor(Theme::color(focused ? Theme::focusFillColor : Theme::inputFillColor));
    });
    m_frame = addFrame(m_cell);
    m_frame->setLabelText(c.label);
    m_frame->setTapHandler([this] { showPop(); });
    registerField();
}

QWidget *PopUpFormControl::focusTarget() const {
    return m_cell;
}

void PopUpFormControl::showState() {
    m_cell->setText(summary());
}

// An invalid or null value gives an empty text, as does one that QVariant can't convert to a
// string.
QString PopUpFormControl::summary() const {
    const QVariant &value = control().value;
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void PopUpFormControl::showPop() {
    // A second tap while the dialog is up must not replace m_editing, which close still has to
    // read.
    if (m_dialog)
        return;
    m_editing = copies(inputs().popupControls);
    LayoutContext context;
    context.screen = inputs().screen;
    context.definition = inputs().definition;
    // The inner fields get this control's own form state, not that of the enclosing form. The same
    // state serves each opening of the dialog.
    context.formKey = m_subFormState;
    context.arguments = inputs().arguments;
    context.controls = m_editing;
    context.onCommand = inputs().onCommand;
    context.maxWidth = kDialogWidth;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("popupForm"));
    box->setFixedWidth(kDialogWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *controls = new ControlsColumn(context, inputs().focusFieldName);
    controls->applyWidths(kDialogWidth);
    column->addWidget(controls, 0, Qt::AlignLeft);
    column->addSpacing(20);
    if (control().hasDialogButtons) {
        auto *buttons = new QHBoxLayout;
        QPointer<PopUpFormControl> self(this);
        auto button = [&](const QString &name, const QString &text, int number) {
            auto *b = new Button(Button::Type::other, name, TS::l(text));
            const ScreenContext screen = inputs().screen;
            // Captured by value, since showPop has returned by the time of the tap. If the control
            // is gone by then, self is null and close returns at once.
            b->setTapHandler([screen, self, number] { return UiTask::guarded(screen, close(self, number)); });
            return b;
        };
        buttons->addStretch();
        buttons->addWidget(button(QStringLiteral("btnOk"), QStringLiteral("OK"), 1));
        buttons->addSpacing(20);
        buttons->addWidget(button(QStringLiteral("btnCancel"), QStringLiteral("CANCEL"), 0));
        buttons->addStretch();
        column->addLayout(buttons);
    }
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("popupScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of box, and with it the column and buttons inside.
    scroll->setWidget(box);
    // The horizontal bar is off, so room for the vertical one is added; otherwise it would cover
    // the right edge of the controls.
    scroll->setMinimumWidth(kDialogWidth + scroll->verticalScrollBar()->sizeHint().width());
    box->adjustSize();
    // A form 350 high gets 350 as its minimum, one 900 high gets 600 and can scroll.
    scroll->setMinimumHeight(std::min(box->sizeHint().height(), 600));

    m_dialog = showPopup(this, QString(), scroll);
    // Dismissed without a button (Escape): the records stay as they were and nothing is validated.
    connect(m_dialog, &QDialog::finished, this, [this] { m_editing.clear(); });
    controls->focusInitial();
}

QCoro::Task<> PopUpFormControl::close(QPointer<PopUpFormControl> self, int button) {
    if (!self)
        co_return;
    if (button == 1) {
        // The list is copied but its pointers still lead to the live controls, so the assignment
        // below changes the form itself. Only value is carried over, and this happens before
        // validation so that it works on the new values.
        const GenControls originals = self->inputs().popupControls;
        // m_editing is empty once the dialog has finished, so its size is checked as well.
        for (qsizetype i = 0; i < originals.size() && i < self->m_editing.size(); ++i) {
            if (originals.at(i) && self->m_editing.at(i))
                originals.at(i)->value = self->m_editing.at(i)->value;
        }
    }
    auto validating = runValidate(self, button);
    const bool answered = co_await validating;
    // A message keeps the dialog open under it, so that the user can correct what it points at.
    if (self && self->m_dialog && self->m_dialog->isVisible() && !answered)
        self->m_dialog->accept();
}

// Runs the same validation without writing values back or closing a dialog; whether a message
// appeared is ignored.
QCoro::Task<> PopUpFormControl::validate(int button) {
    auto validating = runValidate(this, button);
    co_await validating;
}

// Returns true only when a message was shown. A deleted control, a missing outcome and an empty
// message all give false, on which close dismisses the dialog.
QCoro::Task<bool> PopUpFormControl::runValidate(QPointer<PopUpFormControl> self, int button) {
    if (!self)
        co_return false;
    // The button number, 1 for OK and 0 for CANCEL, has to be in the control before the validation
    // starts.
    if (self->control().validate)
        self->control().initialValue = button;
    auto validating = runValidation(self.data(), {.before = BeforePlugin::runsFirst});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return false;
    // Refreshes the cell after the wait, so it shows the value as it stands once validation is
    // done.
    self->showState();
    if (!outcome->callbackAnswered || outcome->message.isEmpty())
        co_return false;
    showPopupMessage(self, outcome->message);
    co_return true;
}
