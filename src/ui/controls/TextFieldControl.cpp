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
    : QWidget(parent), m_name(symbol), m_color(symbolColor) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void SymbolButton::setSymbol(const QString &symbol) {
    m_name = symbol;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintSymbol(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_name, m_color);
}

void SymbolButton::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TextFieldControl::TextFieldControl(Inputs given, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(given)) {
    GenControl &c = *m_inputs.control;
    setObjectName(c.fieldName);
    m_obscure = m_inputs.isPassword;

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont font = Theme::fontOf(c.textStyle, 16, 400);
    const QString transparent = QStringLiteral("background: transparent; border: none;");
    if (c.isMultiline) {
        auto *editor = new MultiLineEditor;
        m_multi = editor;
        m_multi->setObjectName(QStringLiteral("editor"));
        m_multi->setStyleSheet(transparent);
        m_multi->setFont(font);
        editor->setViewportMargins(kPadLeft - 4, kPadTop - 4, kPadLeft - 4, kPadBottom - 4);
        const int lines = std::max(1, c.maxLines.value_or(1));
        m_multi->setFixedHeight(lines * QFontMetrics(font).lineSpacing() + kPadTop + kPadBottom + 4);
        m_multi->setReadOnly(c.isReadOnly);
        m_multi->setPlainText(valueText(c.value));
        m_multi->setTabChangesFocus(true);
        m_multi->installEventFilter(this);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_filtering)
                return;
            onBufferChanged();
            onUserEdit();
        });
        row->addWidget(m_multi, 1);
    } else {
        m_line = new QLineEdit;
        m_line->setObjectName(QStringLiteral("editor"));
        m_line->setStyleSheet(transparent);
        m_line->setFont(font);
        m_line->setTextMargins(kPadLeft, kPadTop, kPadLeft, kPadBottom);
        m_line->setAlignment(AppText::alignmentOf(c.textAlign) | Qt::AlignVCenter);
        m_line->setReadOnly(c.isReadOnly);
        m_line->setEchoMode(m_obscure ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setText(valueText(c.value));
        m_line->installEventFilter(this);
        if (c.isNumeric)
            m_line->setInputMethodHints(c.isInt ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
        connect(m_line, &QLineEdit::textChanged, this, [this] { onBufferChanged(); });
        connect(m_line, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
        row->addWidget(m_line, 1);
    }
    if (m_inputs.isPassword) {
        m_eye = new SymbolButton(QStringLiteral("visibility"), Theme::color(Theme::labelColor), 28);
        m_eye->setObjectName(QStringLiteral("eyeToggle"));
        connect(m_eye, &SymbolButton::clicked, this, [this] { setObscure(!m_obscure); });
        row->addWidget(m_eye);
        row->addSpacing(6);
    }
    if (!c.childTableName.isEmpty()) {
        m_arrow = new SymbolButton(QStringLiteral("arrow_drop_down"), Theme::color(Theme::labelColor), 36);
        m_arrow->setObjectName(QStringLiteral("pickArrow"));
        connect(m_arrow, &SymbolButton::clicked, this, [this] { goToCards(this); });
        row->addWidget(m_arrow);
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
            (direction < 0 ? m_minus : m_plus) = button;
            row->addWidget(button);
            row->addSpacing(6);
        }
    }

    m_frame = new BorderDecorator(inner, m_inputs.stick, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    if (!c.isVisible) {
        setFixedSize(1, 0);
        m_frame->setDecoratorVisible(false);
    }
    m_shownLabel = c.label;
    showState();
    if (m_inputs.formKey)
        m_inputs.formKey->registerField(this);
    if (m_inputs.autofocus)
        editor()->setFocus(Qt::OtherFocusReason);
}

TextFieldControl::~TextFieldControl() {
    if (m_inputs.formKey)
        m_inputs.formKey->unregisterField(this);
}

QWidget *TextFieldControl::editor() const {
    return m_multi ? static_cast<QWidget *>(m_multi) : m_line;
}

QString TextFieldControl::text() const {
    return m_multi ? m_multi->toPlainText() : m_line->text();
}

QString TextFieldControl::formFieldName() const {
    return m_inputs.control->fieldName;
}

QSize TextFieldControl::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    return {std::min(hint.width(), 160), hint.height()};
}

void TextFieldControl::setBufferText(const QString &value) {
    if (m_multi) {
        m_filtering = true;
        m_multi->setPlainText(value);
        m_multi->moveCursor(QTextCursor::End);
        m_filtering = false;
        onBufferChanged();
    } else {
        m_line->setText(value);
        m_line->setCursorPosition(static_cast<int>(value.size()));
    }
}

void TextFieldControl::onBufferChanged() {
    m_inputs.control->value = text();
}

void TextFieldControl::onUserEdit() {
    GenControl &c = *m_inputs.control;
    const QString edited = text();
    const QString filtered = TextRules::filter(c, edited);
    if (filtered != edited) {
        if (m_line) {
            const int cursor = std::min(m_line->cursorPosition(), static_cast<int>(filtered.size()));
            m_line->setText(filtered);
            m_line->setCursorPosition(cursor);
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
    m_obscure = masked;
    if (m_line)
        m_line->setEchoMode(m_obscure ? QLineEdit::Password : QLineEdit::Normal);
    if (m_eye)
        m_eye->setSymbol(m_obscure ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
}

std::pair<bool, QString> TextFieldControl::validateField(bool showError) {
    const TextRules::Validator validator = TextRules::validators(*m_inputs.control);
    const std::optional<QString> failure = validator ? validator(text()) : std::nullopt;
    const bool valid = !failure.has_value();
    if (showError) {
        m_error = !valid;
        m_errorMessage = failure.value_or(QString());
        showState();
    }
    return {valid, failure.value_or(QString())};
}

void TextFieldControl::setError() {
    std::pair<bool, QString> outcome{false, QString()};
    if (m_inputs.formKey)
        outcome = m_inputs.formKey->validateField(formFieldName(), false);
    m_error = !outcome.first;
    m_errorMessage = outcome.second;
    showState();
}

void TextFieldControl::showState() {
    const QString label = m_inputs.control->label;
    m_shownLabel = m_error ? label + QStringLiteral(": ") + m_errorMessage : label;
    m_frame->setLabelText(m_shownLabel);
    m_frame->setHasError(m_error);
    const bool focused = editor()->hasFocus();
    m_frame->setFillColor(Theme::color(focused ? Theme::focusFillColor : Theme::inputFillColor));
}

bool TextFieldControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn) {
            if (!m_inputs.control->isVisible) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                return false;
            }
            m_inputs.control->previousValue = m_inputs.control->value;
            showState();
        } else if (event->type() == QEvent::FocusOut && m_inputs.control->isVisible) {
            validateText();
            if (m_frame)
                showState();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextFieldControl::stepBy(int direction) {
    GenControl &c = *m_inputs.control;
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
    const GenControlPtr control = self->m_inputs.control;
    const GenControls controls = self->m_inputs.controls;
    const ScreenContext screen = self->m_inputs.screen;
    const GenOnCommand onCommand = self->m_inputs.onCommand;
    const QString table = self->m_inputs.arguments.tableName;
    const qint64 objectId = self->m_inputs.arguments.objectId;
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
        self->m_error = true;
        self->m_errorMessage = message;
        self->showState();
    }
}

QCoro::Task<> TextFieldControl::goToCards(QPointer<TextFieldControl> self) {
    if (!self || !self->m_inputs.screen)
        co_return;
    const GenControlPtr control = self->m_inputs.control;
    GenListArguments list;
    list.tableName = control->childTableName;
    list.parentTableName = self->m_inputs.arguments.parentTableName;
    list.parentId = self->m_inputs.arguments.objectId;
    list.isSelect = true;
    list.selectControl = control;
    const ScreenContext screen = self->m_inputs.screen;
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
