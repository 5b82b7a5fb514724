#include "controls/BoolControl.h"

#include "controls/PluginRegister.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {
const QString kRequired = QStringLiteral("This field cannot be empty.");

std::optional<bool> boolOf(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toBool();
}
} // namespace

BoolIndicator::BoolIndicator(bool switchLook, QWidget *parent) : QWidget(parent), isSwitch(switchLook) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize BoolIndicator::sizeHint() const {
    return isSwitch ? QSize(46, 28) : QSize(24, 24);
}

void BoolIndicator::setValue(std::optional<bool> value) {
    current = value;
    update();
}

void BoolIndicator::setInteractive(bool isInteractive) {
    interactive = isInteractive;
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BoolIndicator::flip() {
    if (!interactive)
        return;
    current = !current.value_or(false);
    update();
    emit toggled(*current);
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
    const bool on = current.value_or(false);
    const QColor blue = Theme::color(Theme::darkBlue);
    if (isSwitch) {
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

BoolControl::BoolControl(Inputs given, bool switchLook, QWidget *parent)
    : QWidget(parent), inputs(std::move(given)), isSwitch(switchLook) {
    const GenControl &c = *inputs.control;
    setObjectName(c.fieldName);
    box = new BoolIndicator(isSwitch);
    box->setObjectName(QStringLiteral("indicator"));
    box->setValue(boolOf(c.value));
    box->setInteractive(!c.isReadOnly);
    connect(box, &BoolIndicator::toggled, this, &BoolControl::onUserChange);
    text = new AppText(c.label + u' ', TextType::primary);
    text->setObjectName(QStringLiteral("caption"));
    text->setMaxLines(2);
    if (c.textStyle)
        text->setExplicitStyle(c.textStyle);
    else
        text->setExplicitStyle(GenTextStyle{kColorBlack, 16, std::nullopt});
    text->setTextAlign(c.textAlign);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (isSwitch) {
        row->setContentsMargins(10, 2, 13, 2);
        row->addWidget(text, 1);
        row->addWidget(box);
        auto *inner = new QWidget;
        inner->setLayout(row);
        frame = new BorderDecorator(inner, inputs.stick);
        outer->addWidget(frame);
        if (!c.isVisible) {
            setFixedSize(1, 0);
            frame->setDecoratorVisible(false);
        }
    } else {
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(box);
        row->addWidget(text, 1);
        outer->addLayout(row);
    }
    if (inputs.formKey)
        inputs.formKey->registerField(this);
    if (inputs.autofocus)
        box->setFocus(Qt::OtherFocusReason);
}

BoolControl::~BoolControl() {
    if (inputs.formKey)
        inputs.formKey->unregisterField(this);
}

QString BoolControl::formFieldName() const {
    return inputs.control->fieldName;
}

QVariant BoolControl::formFieldValue() const {
    const std::optional<bool> v = box->value();
    return v ? QVariant(*v) : QVariant();
}

std::pair<bool, QString> BoolControl::validateField(bool showError) {
    const bool valid = !inputs.control->isNotEmpty || box->value().has_value();
    if (showError && !valid) {
        error = true;
        errorMessage = kRequired;
        showState();
    }
    return {valid, valid ? QString() : kRequired};
}

QString BoolControl::caption() const {
    return text->text();
}

void BoolControl::onUserChange(bool value) {
    inputs.control->value = value;
    validate();
}

QCoro::Task<> BoolControl::validate() {
    return runValidate(this);
}

QCoro::Task<> BoolControl::runValidate(QPointer<BoolControl> self) {
    if (!self)
        co_return;
    const GenControlPtr control = self->inputs.control;
    const GenControls controls = self->inputs.controls;
    const ScreenContext screen = self->inputs.screen;
    const GenOnCommand onCommand = self->inputs.onCommand;
    const QString table = self->inputs.tableName;
    const qint64 objectId = self->inputs.objectId;
    auto parse = [&](const QString &answer) {
        return GenCommand::parseValidateText(answer, onCommand, control, objectId);
    };

    bool invalid = true;
    if (self->inputs.formKey)
        invalid = !self->inputs.formKey->validateField(control->fieldName, false).first;
    bool hasError = invalid;
    QString message = kRequired;

    if (!self->isSwitch && PluginRegister::isRegisteredValidate(table, control->fieldName, true)) {
        auto pending = PluginRegister::callValidate(table, control->fieldName, true);
        const QString before = co_await pending;
        message = parse(before);
        hasError = !message.isEmpty();
    } else if (!invalid && !control->validate) {
        hasError = false;
        message.clear();
    } else {
        if (control->validate) {
            auto pending = control->validate(controls, screen);
            const QString answer = co_await pending;
            message = parse(answer);
        }
        if (!self->isSwitch && PluginRegister::isRegisteredValidate(table, control->fieldName, false)) {
            auto pending = PluginRegister::callValidate(table, control->fieldName, false);
            const QString after = co_await pending;
            message = parse(after);
        }
        // Only required controls show a text; a callback answering "" hides the required error.
        hasError = control->isNotEmpty;
    }
    if (!self)
        co_return;
    self->error = hasError;
    self->errorMessage = message;
    self->showState();
}

void BoolControl::showState() {
    const QString label = inputs.control->label;
    text->setText(error ? QString(label + u' ' + errorMessage) : QString(label + u' '));
    if (frame)
        frame->setHasError(error && !errorMessage.isEmpty());
}
