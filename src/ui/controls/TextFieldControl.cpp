#include "controls/TextFieldControl.h"

#include "controls/Button.h"
#include "controls/PluginRegister.h"
#include "controls/TextRules.h"
#include "forms/GenControllerImpl.h"
#include "forms/UiHost.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {
constexpr int kPadLeft = Theme::contentPaddingHorizontal;
const int kPadTop = 2 * 12; // twice the base top padding: room for the label
const int kPadBottom = 12 - 4;

// The multi-line editor, with room for the label above its text.
class MultiLineEditor : public QPlainTextEdit {
public:
    using QPlainTextEdit::setViewportMargins;
};

QString valueText(const QVariant &value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}
} // namespace

SymbolButton::SymbolButton(const QString &symbol, QColor symbolColor, int size, QWidget *parent)
    : QWidget(parent), name(symbol), color(symbolColor) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void SymbolButton::setSymbol(const QString &symbol) {
    name = symbol;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintSymbol(painter, QRectF(rect()).adjusted(2, 2, -2, -2), name, color);
}

void SymbolButton::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TextFieldControl::TextFieldControl(Inputs given, QWidget *parent)
    : QWidget(parent), inputs(std::move(given)) {
    GenControl &c = *inputs.control;
    setObjectName(c.fieldName);
    obscure = inputs.isPassword;

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont font = Theme::fontOf(c.textStyle, 16, 400);
    const QString transparent = QStringLiteral("background: transparent; border: none;");
    if (c.isMultiline) {
        auto *editor = new MultiLineEditor;
        multi = editor;
        multi->setObjectName(QStringLiteral("editor"));
        multi->setStyleSheet(transparent);
        multi->setFont(font);
        editor->setViewportMargins(kPadLeft - 4, kPadTop - 4, kPadLeft - 4, kPadBottom - 4);
        const int lines = std::max(1, c.maxLines.value_or(1));
        multi->setFixedHeight(lines * QFontMetrics(font).lineSpacing() + kPadTop + kPadBottom + 4);
        multi->setReadOnly(c.isReadOnly);
        multi->setPlainText(valueText(c.value));
        multi->setTabChangesFocus(true);
        multi->installEventFilter(this);
        connect(multi, &QPlainTextEdit::textChanged, this, [this] {
            if (filtering)
                return;
            onBufferChanged();
            onUserEdit();
        });
        row->addWidget(multi, 1);
    } else {
        line = new QLineEdit;
        line->setObjectName(QStringLiteral("editor"));
        line->setStyleSheet(transparent);
        line->setFont(font);
        line->setTextMargins(kPadLeft, kPadTop, kPadLeft, kPadBottom);
        line->setAlignment(AppText::alignmentOf(c.textAlign) | Qt::AlignVCenter);
        line->setReadOnly(c.isReadOnly);
        line->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
        line->setText(valueText(c.value));
        line->installEventFilter(this);
        if (c.isNumeric)
            line->setInputMethodHints(c.isInt ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
        connect(line, &QLineEdit::textChanged, this, [this] { onBufferChanged(); });
        connect(line, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
        row->addWidget(line, 1);
    }
    if (inputs.isPassword) {
        eye = new SymbolButton(QStringLiteral("visibility"), Theme::color(Theme::labelColor), 28);
        eye->setObjectName(QStringLiteral("eyeToggle"));
        connect(eye, &SymbolButton::clicked, this, [this] { setObscure(!obscure); });
        row->addWidget(eye);
        row->addSpacing(6);
    }
    if (!c.childTableName.isEmpty()) {
        arrow = new SymbolButton(QStringLiteral("arrow_drop_down"), Theme::color(Theme::labelColor), 36);
        arrow->setObjectName(QStringLiteral("pickArrow"));
        connect(arrow, &SymbolButton::clicked, this, [this] { goToCards(this); });
        row->addWidget(arrow);
        row->addSpacing(6);
    }
    if (c.isNumeric && c.showButtons) {
        for (int direction : {-1, 1}) {
            const QString sign = direction < 0 ? QStringLiteral("-") : QStringLiteral("+");
            auto *button = new Button(Button::Type::main, c.fieldName + sign, sign);
            button->setSmall(true);
            button->setCompactCaption(true);
            button->setPadding(QMargins(direction < 0 ? 7 : 5, 0, direction < 0 ? 7 : 5, 0));
            button->setFocusPolicy(Qt::NoFocus);
            button->setClickHandler([this, direction] { stepBy(direction); });
            (direction < 0 ? minus : plus) = button;
            row->addWidget(button);
            row->addSpacing(6);
        }
    }

    frame = new BorderDecorator(inner, inputs.stick, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    if (!c.isVisible) {
        setFixedSize(1, 0);
        frame->setDecoratorVisible(false);
    }
    shownLabel = c.label;
    showState();
    if (inputs.formKey)
        inputs.formKey->registerField(this);
    if (inputs.autofocus)
        editor()->setFocus(Qt::OtherFocusReason);
}

TextFieldControl::~TextFieldControl() {
    if (inputs.formKey)
        inputs.formKey->unregisterField(this);
}

QWidget *TextFieldControl::editor() const {
    return multi ? static_cast<QWidget *>(multi) : line;
}

QString TextFieldControl::text() const {
    return multi ? multi->toPlainText() : line->text();
}

QString TextFieldControl::formFieldName() const {
    return inputs.control->fieldName;
}

QSize TextFieldControl::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    return {std::min(hint.width(), 160), hint.height()};
}

void TextFieldControl::setBufferText(const QString &value) {
    if (multi) {
        filtering = true;
        multi->setPlainText(value);
        multi->moveCursor(QTextCursor::End);
        filtering = false;
        onBufferChanged();
    } else {
        line->setText(value);
        line->setCursorPosition(static_cast<int>(value.size()));
    }
}

void TextFieldControl::onBufferChanged() {
    inputs.control->value = text();
}

void TextFieldControl::onUserEdit() {
    GenControl &c = *inputs.control;
    const QString edited = text();
    const QString filtered = TextRules::filter(c, edited);
    if (filtered != edited) {
        if (line) {
            const int cursor = std::min(line->cursorPosition(), static_cast<int>(filtered.size()));
            line->setText(filtered);
            line->setCursorPosition(cursor);
        } else {
            setBufferText(filtered);
        }
    }
    const QString now = text();
    if (now.size() < c.maxLength)
        c.value = now;
    else
        setError();
}

void TextFieldControl::setObscure(bool masked) {
    obscure = masked;
    if (line)
        line->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    if (eye)
        eye->setSymbol(obscure ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
}

std::pair<bool, QString> TextFieldControl::validateField(bool showError) {
    const TextRules::Validator validator = TextRules::validators(*inputs.control);
    const std::optional<QString> failure = validator ? validator(text()) : std::nullopt;
    const bool valid = !failure.has_value();
    if (showError) {
        error = !valid;
        errorMessage = failure.value_or(QString());
        showState();
    }
    return {valid, failure.value_or(QString())};
}

void TextFieldControl::setError() {
    std::pair<bool, QString> outcome{false, QString()};
    if (inputs.formKey)
        outcome = inputs.formKey->validateField(formFieldName(), false);
    error = !outcome.first;
    errorMessage = outcome.second;
    showState();
}

void TextFieldControl::showState() {
    const QString label = inputs.control->label;
    shownLabel = error ? label + QStringLiteral(": ") + errorMessage : label;
    frame->setLabelText(shownLabel);
    frame->setHasError(error);
    const bool focused = editor()->hasFocus();
    frame->setFillColor(Theme::color(focused ? Theme::focusFillColor : Theme::inputFillColor));
}

bool TextFieldControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn) {
            if (!inputs.control->isVisible) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                return false;
            }
            inputs.control->previousValue = inputs.control->value;
            showState();
        } else if (event->type() == QEvent::FocusOut && inputs.control->isVisible) {
            validateText();
            if (frame)
                showState();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextFieldControl::stepBy(int direction) {
    GenControl &c = *inputs.control;
    if (c.isReadOnly)
        return;
    const QString next = TextRules::step(c, direction);
    c.value = next;
    setBufferText(next);
    validateText();
}

QCoro::Task<> TextFieldControl::validateText() {
    return runValidateText(this);
}

QCoro::Task<> TextFieldControl::runValidateText(QPointer<TextFieldControl> self) {
    if (!self)
        co_return;
    self->setError();
    const GenControlPtr control = self->inputs.control;
    const GenControls controls = self->inputs.controls;
    const ScreenContext screen = self->inputs.screen;
    const GenOnCommand onCommand = self->inputs.onCommand;
    const QString table = self->inputs.arguments.tableName;
    const qint64 objectId = self->inputs.arguments.objectId;
    auto parse = [&](const QString &answer) {
        return GenCommand::parseValidateText(answer, onCommand, control, objectId);
    };

    QString message;
    if (PluginRegister::isRegisteredValidate(table, control->fieldName, true)) {
        auto pending = PluginRegister::callValidate(table, control->fieldName, true);
        const QString before = co_await pending;
        if (!self)
            co_return;
        if (!before.isEmpty()) {
            message = parse(before);
        } else if (control->validate) {
            auto pending = control->validate(controls, screen);
            const QString answer = co_await pending;
            message = parse(answer);
        }
    } else {
        if (control->validate) {
            auto pending = control->validate(controls, screen);
            const QString answer = co_await pending;
            message = parse(answer);
        }
        if (PluginRegister::isRegisteredValidate(table, control->fieldName, false)) {
            auto pending = PluginRegister::callValidate(table, control->fieldName, false);
            const QString after = co_await pending;
            message = parse(after);
        }
    }
    if (!self)
        co_return;
    if (control->value.typeId() == QMetaType::QString && control->value.toString() != self->text())
        self->setBufferText(control->value.toString());
    if (!message.isEmpty()) {
        self->error = true;
        self->errorMessage = message;
        self->showState();
    }
}

QCoro::Task<> TextFieldControl::goToCards(QPointer<TextFieldControl> self) {
    if (!self || !self->inputs.screen)
        co_return;
    const GenControlPtr control = self->inputs.control;
    GenListArguments list;
    list.tableName = control->childTableName;
    list.parentTableName = self->inputs.arguments.parentTableName;
    list.parentId = self->inputs.arguments.objectId;
    list.isSelect = true;
    list.selectControl = control;
    const ScreenContext screen = self->inputs.screen;
    auto pushed = screen->push(QString(kRouteGenList), RouteArguments(list));
    const QVariant result = co_await pushed;
    if (!self)
        co_return;
    bool ok = false;
    const qint64 id = result.toLongLong(&ok);
    if (result.isValid() && ok) {
        const GenControllerImpl controller;
        auto pending = controller.genGetSearchCode(id, control->childTableName);
        const QString code = co_await pending;
        if (!self)
            co_return;
        control->value = code;
        self->setBufferText(code);
    }
    self->update();
}
