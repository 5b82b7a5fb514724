/*
 * Shows the display text of a linked record and lets the user pick another from that table's list.
 * The control's value holds just the record id, so fetchDisplay() looks up the text, once after
 * construction and again after each visit to the list. The arrow, the frame, the keys and the
 * accessible press all lead to tapped(), which starts runGoToCards(). That coroutine pushes the
 * list screen, waits for its result, stores the id and runs the control's validation.
 */
#include "controls/LinkedRecordDropDown.h"

#include "base/TS.h"
#include "generator/GenListForm.h"
#include "generator/UiHost.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/SymbolButton.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace {
// Zero stands for no record; a value that cannot be read as a number gives 0 as well.
qint64 chosenId(const QVariant &value) {
    return value.isValid() && !value.isNull() ? value.toLongLong() : 0;
}
} // namespace

LinkedRecordDropDown::LinkedRecordDropDown(ControlInputs given, QWidget *parent)
    : ControlView(std::move(given), parent) {
    GenControl &c = control();
    setFocusPolicy(c.isReadOnly ? Qt::NoFocus : Qt::StrongFocus);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(13, 24, 0, 0);
    row->setSpacing(0);
    m_text = new AppText(QString(), TextType::primary);
    m_text->setObjectName(QStringLiteral("linkedRecordText"));
    m_text->setExplicitStyle(c.textStyle.value_or(GenTextStyle{kColorBlack, 16, 400}));
    m_text->setTextAlign(c.textAlign);
    // With the Ignored policy a long record text does not widen the field; the text takes the
    // space that the arrow leaves.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    auto *arrow = new SymbolButton(QStringLiteral("arrow_drop_down"), Theme::color(Theme::labelColor), 34);
    arrow->setObjectName(QStringLiteral("pickArrow"));
    arrow->setAccessibleName(TS::l(QStringLiteral("Choose %1")).arg(c.label));
    connect(arrow, &SymbolButton::clicked, this, [this] { tapped(); });
    row->addWidget(arrow);
    row->addSpacing(2);
    m_frame = addFrame(inner);
    m_frame->setTapHandler([this] { tapped(); });
    showState();
    registerField();
    // The text is blank until this lookup ends.
    startTask(fetchDisplay(this));
}

QWidget *LinkedRecordDropDown::focusTarget() const {
    return control().isReadOnly ? nullptr : const_cast<LinkedRecordDropDown *>(this);
}

QString LinkedRecordDropDown::displayText() const {
    return m_text->text();
}

void LinkedRecordDropDown::showState() {
    // The label stays plain: the picker itself never reports an error.
    m_frame->setLabelText(control().label);
    m_frame->setHasError(false);
    m_frame->setFillColor(Theme::color(hasFocus() ? Theme::focusFillColor : Theme::inputFillColor));
}

// Reads the id from the control each time, so callers store the new value first. An id of 0 skips
// the lookup and clears the text.
QCoro::Task<> LinkedRecordDropDown::fetchDisplay(QPointer<LinkedRecordDropDown> self) {
    if (!self)
        co_return;
    const qint64 id = chosenId(self->control().value);
    QString text;
    if (id != 0) {
        // The chosen record as the screen of the dropdown's records shows it.
        const GenListFormPtr records = GenListForm::get(self->control().childTableName);
        auto displaying = records->genGetDropdownDisplay(id);
        text = co_await displaying;
    }
    if (self)
        self->m_text->setText(text);
}

// The one guard for the ways of opening the list: a read-only or retired field ignores them.
void LinkedRecordDropDown::tapped() {
    if (!control().isReadOnly && !isRetired())
        startTask(goToCards());
}

QCoro::Task<> LinkedRecordDropDown::goToCards() {
    return runGoToCards(this);
}

QCoro::Task<> LinkedRecordDropDown::runGoToCards(QPointer<LinkedRecordDropDown> self) {
    if (!self || !self->inputs().screen)
        co_return;
    // What is needed after the wait is copied now, because this widget may be destroyed while the
    // list screen is open. The choice can then still be stored.
    const GenControlPtr control = self->inputs().control;
    const GenControls controls = self->inputs().controls;
    const ScreenContext screen = self->inputs().screen;
    const GenOnCommand onCommand = self->inputs().onCommand;
    const qint64 objectId = self->inputs().arguments.objectId;
    GenListArguments list;
    list.tableName = control->childTableName;
    list.parentTableName = self->inputs().arguments.parentTableName;
    list.parentId = objectId;
    list.isSelect = true;
    list.selectControl = control;
    auto pushed = screen->push(QString(kRouteGenList), RouteArguments(list));
    const QVariant result = co_await pushed;
    bool ok = false;
    const qint64 id = result.toLongLong(&ok);
    // Leaving the list without a choice gives no usable number, and the old value stays.
    if (result.isValid() && ok) {
        control->value = id;
        // The form's list may hold a different object for the same field, so the first entry with
        // this field name gets the id too; validation is handed that list.
        for (const GenControlPtr &other : controls)
            if (other->fieldName == control->fieldName) {
                other->value = id;
                break;
            }
        if (self && control->validate) {
            auto validating = control->validate(controls, screen);
            const GenAnswer answer = co_await validating;
            answer.deliver(onCommand, control, objectId);
        }
    }
    // This also runs when nothing was picked, which re-reads the text of the record already
    // chosen.
    if (self) {
        auto displaying = fetchDisplay(self);
        co_await displaying;
    }
}

void LinkedRecordDropDown::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tapped();
        return;
    }
    ControlView::keyPressEvent(event);
}

void LinkedRecordDropDown::focusInEvent(QFocusEvent *event) {
    ControlView::focusInEvent(event);
    // Here isVisible is the control's own flag. Such a field passes Tab focus on in the same
    // direction and returns before showState() can colour it as focused.
    if (!control().isVisible &&
        (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)) {
        focusNextPrevChild(event->reason() == Qt::TabFocusReason);
        return;
    }
    showState();
}

void LinkedRecordDropDown::focusOutEvent(QFocusEvent *event) {
    ControlView::focusOutEvent(event);
    showState();
}
