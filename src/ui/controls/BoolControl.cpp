/*
 * Shows a yes/no form field as a tick box or a sliding switch and validates it whenever the user
 * changes it. A click or Space makes the indicator flip its own value and emit a signal; the
 * control then writes that value into its record and starts an asynchronous validation, whose
 * result comes back through the error state and rewrites the caption. The value has three states,
 * since an empty field stays distinct from false until the user first flips it. A value set by
 * code is drawn but starts no validation.
 */
#include "controls/BoolControl.h"

#include "controls/PluginRegister.h"
#include "controls/TextRules.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Keeps an empty field apart from false: an invalid or null variant gives nullopt, which a
// required field rejects, while a stored false counts as an answer.
std::optional<bool> boolOf(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toBool();
}
} // namespace

BoolIndicator::BoolIndicator(bool switchLook, QWidget *parent) : QWidget(parent), m_isSwitch(switchLook) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize BoolIndicator::sizeHint() const {
    return m_isSwitch ? QSize(46, 28) : QSize(24, 24);
}

void BoolIndicator::setValue(std::optional<bool> value) {
    m_current = value;
    update();
}

void BoolIndicator::setInteractive(bool isInteractive) {
    m_interactive = isInteractive;
    setCursor(m_interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A read-only box is not a stop of the Tab order.
    setFocusPolicy(m_interactive ? Qt::StrongFocus : Qt::NoFocus);
}

// Mouse, key and accessibility presses all end here, so this one test keeps a read-only box
// unchanged. Empty counts as false: the value runs empty, true, false, true and never returns to
// empty.
void BoolIndicator::flip() {
    if (!m_interactive)
        return;
    // Stored before the signal goes out, because the validation it starts reads the value back
    // through value().
    m_current = !m_current.value_or(false);
    update();
    emit toggled(*m_current);
}

void BoolIndicator::accessiblePress() {
    flip();
}

void BoolIndicator::mouseReleaseEvent(QMouseEvent *) {
    flip();
}

void BoolIndicator::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space) {
        flip();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BoolIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = m_current.value_or(false);
    const QColor blue = Theme::color(Theme::darkBlue);
    if (m_isSwitch) {
        // At 46 by 28 the track is 40 by 16 and the knob 22 across, so the knob stands out by 3
        // above and below. Its left edge moves from 3 when off to 46 - 22 - 3 = 21 when on.
        const QRectF track = QRectF(rect()).adjusted(3, 6, -3, -6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? blue : Theme::color(0xFFE2E2E2));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const double d = height() - 6;
        const QRectF knob(on ? width() - d - 3 : 3, 3, d, d);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Theme::color(0xFFBDBDBD), 1));
        painter.drawEllipse(knob);
        return;
    }
    const QRectF square = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawRoundedRect(square, 2, 2);
        paintSymbol(painter, square, QStringLiteral("check"), Qt::white);
    } else {
        painter.setPen(QPen(hasFocus() ? blue : Theme::color(0xFF757575), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(square, 2, 2);
    }
}

BoolControl::BoolControl(ControlInputs given, bool switchLook, QWidget *parent)
    : ControlView(std::move(given), parent), m_isSwitch(switchLook) {
    const GenControl &c = control();
    m_box = new BoolIndicator(m_isSwitch);
    m_box->setObjectName(QStringLiteral("indicator"));
    m_box->setValue(boolOf(c.value));
    m_box->setInteractive(!c.isReadOnly);
    m_box->setAccessibleName(c.label);
    connect(m_box, &BoolIndicator::toggled, this, &BoolControl::onUserChange);
    m_text = new AppText(c.label + u' ', TextType::primary);
    m_text->setObjectName(QStringLiteral("caption"));
    m_text->setMaxLines(2);
    if (c.textStyle)
        m_text->setExplicitStyle(c.textStyle);
    else
        m_text->setExplicitStyle(GenTextStyle{kColorBlack, 16, std::nullopt});
    m_text->setTextAlign(c.textAlign);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    if (m_isSwitch) {
        row->setContentsMargins(10, 2, 13, 2);
        row->addWidget(m_text, 1);
        row->addWidget(m_box);
        auto *inner = new QWidget;
        inner->setLayout(row);
        // addFrame also installs this widget's layout, so the tick box branch, which has no frame,
        // builds its own and leaves m_frame null.
        m_frame = addFrame(inner);
    } else {
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_box);
        row->addWidget(m_text, 1);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(row);
    }
    // Comes last because validateField and formFieldValue, which the form reaches through the
    // registration, need m_box.
    registerField();
}

QWidget *BoolControl::focusTarget() const {
    return m_box;
}

QVariant BoolControl::formFieldValue() const {
    const std::optional<bool> v = m_box->value();
    return v ? QVariant(*v) : QVariant();
}

// Objects only to a missing value, so a required box holding false passes. With showError false
// nothing on screen changes, which lets runValidate ask through the form without showing an error
// early.
std::pair<bool, QString> BoolControl::validateField(bool showError) {
    const bool valid = !control().isNotEmpty || m_box->value().has_value();
    if (showError && !valid)
        setErrorState({true, TextRules::requiredMessage()});
    return {valid, valid ? QString() : TextRules::requiredMessage()};
}

QString BoolControl::caption() const {
    return m_text->text();
}

void BoolControl::onUserChange(bool value) {
    // Written first, so that the validation started next finds the new value in the record.
    control().value = value;
    startTask(validate());
}

QCoro::Task<> BoolControl::validate() {
    return runValidate(this);
}

// Static with a guarded pointer: the view may be deleted while the coroutine is suspended, and a
// plain this would then dangle.
QCoro::Task<> BoolControl::runValidate(QPointer<BoolControl> self) {
    if (!self)
        co_return;
    const GenControl &c = self->control();
    // Without a form the field counts as invalid, so the short cut below is not taken and the full
    // validation runs.
    bool invalid = true;
    if (self->inputs().formKey)
        invalid = !self->inputs().formKey->validateField(c.fieldName, false).first;
    const bool hasBefore = !self->m_isSwitch && PluginRegister::isRegisteredValidate(
                                                    self->inputs().arguments.tableName, c.fieldName, true);
    // A valid field with neither a "before" plug-in nor a callback is settled here, and an earlier
    // error is cleared.
    if (!hasBefore && !invalid && !c.validate) {
        self->setErrorState({});
        co_return;
    }
    // The switch consults no plug-ins.
    auto validating = runValidation(self.data(), {.usePlugins = !self->m_isSwitch});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return;
    // With a "before" plug-in the message alone decides: an empty one clears the error, even on a
    // required field.
    if (hasBefore) {
        self->setErrorState({!outcome->message.isEmpty(), outcome->message});
        co_return;
    }
    // Only required controls show a text; a callback answering "" hides the required error.
    const QString message = outcome->answered ? outcome->message : TextRules::requiredMessage();
    self->setErrorState({self->control().isNotEmpty, message});
}

void BoolControl::showState() {
    const QString label = control().label;
    m_text->setText(hasError() ? QString(label + u' ' + errorText()) : QString(label + u' '));
    // An error with an empty text leaves the frame unmarked; this is how an answer of "" on a
    // required switch stays invisible.
    if (m_frame)
        m_frame->setHasError(hasError() && !errorText().isEmpty());
}
