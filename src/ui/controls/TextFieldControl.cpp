/*
 * Edits a control's value as text, in a QLineEdit or, for multi-line fields, a QPlainTextEdit. A
 * user's edit first passes onUserEdit, which filters it against the last text in m_bufferText;
 * onBufferChanged then stores the result there and in the control. Leaving the field or pressing a
 * step button starts runValidateText, which sets the field's own error state first and then shows
 * the message of the full validation. The coroutines hold the field by QPointer and test it after
 * each wait, as it may be gone by then.
 */
#include "controls/TextFieldControl.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "controls/TextRules.h"
#include "generator/GenListForm.h"
#include "generator/UiHost.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/SymbolButton.h"
#include "look/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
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

// An invalid and a null variant both show as an empty field.
QString valueText(const QVariant &value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}
} // namespace

TextFieldControl::TextFieldControl(ControlInputs given, QWidget *parent)
    : ControlView(std::move(given), parent) {
    GenControl &c = control();
    m_obscure = c.isPassword;

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont font = Theme::fontOf(c.textStyle, 16, 400);
    const QString transparent = QStringLiteral("background: transparent; border: none;");
    // A read-only field can still be clicked to select and copy its text, but Tab passes it by.
    const Qt::FocusPolicy focusPolicy = c.isReadOnly ? Qt::ClickFocus : Qt::StrongFocus;
    if (c.isMultiline) {
        auto *editor = new MultiLineEditor;
        m_multi = editor;
        m_multi->setObjectName(QStringLiteral("editor"));
        m_multi->setAccessibleName(c.label);
        m_multi->setStyleSheet(transparent);
        m_multi->setFont(font);
        // QPlainTextEdit keeps a document margin of 4 of its own, so 4 less here puts the text
        // where the single-line editor has it.
        editor->setViewportMargins(kPadLeft - 4, kPadTop - 4, kPadLeft - 4, kPadBottom - 4);
        const int lines = std::max(1, c.maxLines.value_or(1));
        // With 3 lines of 20 this is 60 + 24 + 8 + 4 = 96; a maxLines below 1 counts as one line.
        m_multi->setFixedHeight(lines * QFontMetrics(font).lineSpacing() + kPadTop + kPadBottom + 4);
        m_multi->setReadOnly(c.isReadOnly);
        m_multi->setFocusPolicy(focusPolicy);
        m_multi->setPlainText(valueText(c.value));
        // Read back after the text is set and before the signals are connected, so that the first
        // edit is compared with what the editor really holds.
        m_bufferText = m_multi->toPlainText();
        // Tab leaves the field instead of putting a tab character into the text.
        m_multi->setTabChangesFocus(true);
        m_multi->installEventFilter(this);
        // This editor has no separate signal for the user's edits: m_filtering marks changes made
        // by setBufferText, which must not be filtered again.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_filtering)
                return;
            // onUserEdit must run first, since it needs the old text that onBufferChanged
            // overwrites.
            onUserEdit();
            onBufferChanged();
        });
        row->addWidget(m_multi, 1);
    } else {
        m_line = new QLineEdit;
        m_line->setObjectName(QStringLiteral("editor"));
        m_line->setAccessibleName(c.label);
        m_line->setStyleSheet(transparent);
        m_line->setFont(font);
        m_line->setTextMargins(kPadLeft, kPadTop, kPadLeft, kPadBottom);
        m_line->setAlignment(AppText::alignmentOf(c.textAlign) | Qt::AlignVCenter);
        m_line->setReadOnly(c.isReadOnly);
        m_line->setFocusPolicy(focusPolicy);
        m_line->setEchoMode(m_obscure ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setText(valueText(c.value));
        m_bufferText = m_line->text();
        m_line->installEventFilter(this);
        // The hints only guide an on-screen keyboard; what may be typed is decided in onUserEdit.
        if (c.isNumeric)
            m_line->setInputMethodHints(c.isInt ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
        // textChanged also comes when code sets the text, textEdited only from the user; so
        // setText updates the buffer and skips the filter.
        connect(m_line, &QLineEdit::textChanged, this, [this] { onBufferChanged(); });
        connect(m_line, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
        row->addWidget(m_line, 1);
    }
    if (c.isPassword) {
        m_eye = new SymbolButton(QStringLiteral("visibility"), Theme::color(Theme::labelColor), 28);
        m_eye->setObjectName(QStringLiteral("eyeToggle"));
        m_eye->setAccessibleName(TS::l(QStringLiteral("Show the password")));
        connect(m_eye, &SymbolButton::clicked, this, [this] { setObscure(!m_obscure); });
        row->addWidget(m_eye);
        row->addSpacing(6);
    }
    if (!c.childTableName.isEmpty()) {
        m_arrow = new SymbolButton(QStringLiteral("arrow_drop_down"), Theme::color(Theme::labelColor), 36);
        m_arrow->setObjectName(QStringLiteral("pickArrow"));
        m_arrow->setAccessibleName(TS::l(QStringLiteral("Choose %1")).arg(c.label));
        connect(m_arrow, &SymbolButton::clicked, this, [this] { startTask(goToCards(this)); });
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
            // A click on a step button leaves the focus in the editor, so it sets off no focus-out
            // validation beside the one stepBy starts.
            button->setFocusPolicy(Qt::NoFocus);
            button->setClickHandler([this, direction] { stepBy(direction); });
            (direction < 0 ? m_minus : m_plus) = button;
            row->addWidget(button);
            row->addSpacing(6);
        }
    }

    m_frame = addFrame(inner);
    // Uses m_frame and the editor, so it comes after both are made.
    showState();
    registerField();
}

QWidget *TextFieldControl::editor() const {
    return m_multi ? static_cast<QWidget *>(m_multi) : m_line;
}

QWidget *TextFieldControl::focusTarget() const {
    return editor();
}

QString TextFieldControl::text() const {
    return m_multi ? m_multi->toPlainText() : m_line->text();
}

QSize TextFieldControl::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    // A wanted width of 300 is reported as 160, one of 120 stays; the height is passed on
    // unchanged.
    return {std::min(hint.width(), 160), hint.height()};
}

void TextFieldControl::setBufferText(const QString &value) {
    if (m_multi) {
        // setPlainText would send textChanged into onUserEdit, so the flag holds the handler back
        // and onBufferChanged is called by hand. The line editor below needs neither: its setText
        // reports the change itself.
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
    m_bufferText = text();
    control().value = m_bufferText;
}

void TextFieldControl::onUserEdit() {
    GenControl &c = control();
    const QString edited = text();
    // The editors report an edit before its change: the text before the edit is still at hand.
    const QString filtered = TextRules::filter(c, m_bufferText, edited);
    if (filtered != edited) {
        // Example of a refusal: "a" typed after the 1 of "12" gives "1a2" with the cursor at 2;
        // the filter returns "12" and the cursor goes to 2 - (3 - 2) = 1.
        int cursor = m_line ? m_line->cursorPosition() : m_multi->textCursor().position();
        if (filtered == m_bufferText) // refused: the cursor goes back to where the edit began
            cursor -= static_cast<int>(edited.size() - filtered.size());
        cursor = std::clamp(cursor, 0, static_cast<int>(filtered.size()));
        if (m_line) {
            m_line->setText(filtered);
            m_line->setCursorPosition(cursor);
        } else {
            // setBufferText leaves the cursor at the end, so it is placed afterwards.
            setBufferText(filtered);
            QTextCursor place = m_multi->textCursor();
            place.setPosition(cursor);
            m_multi->setTextCursor(place);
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
    // No validator, or one that reports no failure, means valid with an empty message. With
    // showError false the outcome is only returned and the shown state stays.
    const TextRules::Validator validator = TextRules::validators(control());
    const std::optional<QString> failure = validator ? validator(text()) : std::nullopt;
    const bool valid = !failure.has_value();
    if (showError)
        setErrorState({!valid, failure.value_or(QString())});
    return {valid, failure.value_or(QString())};
}

void TextFieldControl::setError() {
    std::pair<bool, QString> outcome{false, QString()};
    if (inputs().formKey)
        outcome = inputs().formKey->validateField(formFieldName(), false);
    setErrorState({!outcome.first, outcome.second});
}

void TextFieldControl::showState() {
    m_frame->setLabelText(getLabel());
    m_frame->setHasError(hasError());
    const bool focused = editor()->hasFocus();
    m_frame->setFillColor(Theme::color(focused ? Theme::focusFillColor : Theme::inputFillColor));
}

bool TextFieldControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor() && !isRetired()) {
        GenControl &c = control();
        if (event->type() == QEvent::FocusIn) {
            // A hidden field passes Tab focus on in the same direction; focus gained in another
            // way starts nothing here. Returning false still lets the editor have the event.
            if (!c.isVisible) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                return false;
            }
            // Kept at entry, before an edit of this visit can change the value.
            c.previousValue = c.value;
            showState();
        } else if (event->type() == QEvent::FocusOut && c.isVisible) {
            startTask(validateText());
            showState();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextFieldControl::stepBy(int direction) {
    GenControl &c = control();
    // The constructor adds step buttons to read-only numeric fields too, so the check is needed
    // here.
    if (c.isReadOnly)
        return;
    const QString next = TextRules::step(c, direction);
    // QLineEdit sends no textChanged when the text stays the same, so the value is stored here as
    // well.
    c.value = next;
    setBufferText(next);
    startTask(validateText());
}

QCoro::Task<> TextFieldControl::validateText() {
    return runValidateText(this);
}

QCoro::Task<> TextFieldControl::runValidateText(QPointer<TextFieldControl> self) {
    if (!self)
        co_return;
    // Sets the error state before the wait, so the field does not keep an old one while the
    // validation runs.
    self->setError();
    auto validating = runValidation(self.data(), {.before = BeforePlugin::decidesUnlessEmpty});
    const std::optional<Validation> outcome = co_await validating;
    // Without an outcome the state from setError stands.
    if (!self || !outcome)
        co_return;
    const GenControl &c = self->control();
    // A command or the callback may have changed the value.
    if (c.value.typeId() == QMetaType::QString && c.value.toString() != self->text())
        self->setBufferText(c.value.toString());
    // An empty message does not clear an error that setError has set.
    if (!outcome->message.isEmpty())
        self->setErrorState({true, outcome->message});
}

QCoro::Task<> TextFieldControl::goToCards(QPointer<TextFieldControl> self) {
    if (!self || !self->inputs().screen)
        co_return;
    const GenControlPtr control = self->inputs().control;
    GenListArguments list;
    list.tableName = control->childTableName;
    list.parentTableName = self->inputs().arguments.parentTableName;
    list.parentId = self->inputs().arguments.objectId;
    list.isSelect = true;
    list.selectControl = control;
    const ScreenContext screen = self->inputs().screen;
    auto pushed = screen->push(QString(kRouteGenList), RouteArguments(list));
    const QVariant result = co_await pushed;
    if (!self)
        co_return;
    bool ok = false;
    // Only a result that reads as an integer counts as a picked id; otherwise the field keeps its
    // text.
    const qint64 id = result.toLongLong(&ok);
    if (result.isValid() && ok) {
        // The picked record's code, from the screen of the field's records.
        const GenListFormPtr picked = GenListForm::get(control->childTableName);
        auto pending = picked->genGetSearchCode(id);
        const QString code = co_await pending;
        if (!self)
            co_return;
        control->value = code;
        // This fills the editor without passing the filter or starting a validation.
        self->setBufferText(code);
    }
    self->update();
}
