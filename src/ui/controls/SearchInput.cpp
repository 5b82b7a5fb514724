/*
 * A search field that reports typing with a delay and clearing at once. Typing goes through
 * textEdited to edited(), which swaps the symbol and restarts the timer whose timeout calls the
 * change handler; the cross goes to clear(), which stops the timer and calls the clear handler
 * instead. PressState supplies the hover and press flags for paintEvent and turns a tap on the
 * frame into focus for the editor.
 */
#include "controls/SearchInput.h"

#include "base/TS.h"
#include "controls/PressState.h"

#include "look/GradientBox.h"
#include "look/SymbolButton.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kOuter = 10;
constexpr int kFrame = 2;
constexpr int kBoxHeight = 40;
constexpr double kRadius = 11;

// The magnifier while the field is empty, else the cross that clears it; named for a screen reader.
void showSuffix(SymbolButton *suffix, bool empty) {
    suffix->setSymbol(empty ? QStringLiteral("search") : QStringLiteral("cancel"));
    suffix->setAccessibleName(empty ? TS::l(QStringLiteral("Search"))
                                    : TS::l(QStringLiteral("Clear the search")));
}
} // namespace

SearchInput::SearchInput(const QString &hint, const QString &initialText, QWidget *parent)
    : QWidget(parent), m_press(new PressState(this)) {
    setObjectName(QStringLiteral("searchInput"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(m_press, &PressState::tapped, this, [this] { m_editor->setFocus(Qt::MouseFocusReason); });
    // 2 × 10 around, 2 × 2 of frame and the box of 40 make 64.
    setFixedHeight(2 * kOuter + 2 * kFrame + kBoxHeight);
    m_editor = new QLineEdit(initialText);
    m_editor->setObjectName(QStringLiteral("searchEditor"));
    m_editor->setPlaceholderText(hint);
    m_editor->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    QFont font = Theme::inputFont();
    m_editor->setFont(font);
    // Only the hint is in italics: Qt draws the placeholder in the editor's font.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        QFont f = m_editor->font();
        f.setItalic(text.isEmpty());
        m_editor->setFont(f);
    });
    // The initial text was set before the textChanged connection existed, so the first choice of
    // italics is made by hand.
    QFont hintFont = font;
    hintFont.setItalic(initialText.isEmpty());
    m_editor->setFont(hintFont);
    m_editor->setTextMargins(16 - 2, 0, 0, 0);
    m_suffix = new SymbolButton(QStringLiteral("search"), Theme::color(Theme::darkBlue), 25);
    m_suffix->setObjectName(QStringLiteral("searchSuffix"));
    connect(m_suffix, &SymbolButton::clicked, this, [this] {
        if (!m_editor->text().isEmpty())
            clear();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kOuter + kFrame, kOuter + kFrame, kOuter + kFrame + 10, kOuter + kFrame);
    row->setSpacing(0);
    row->addWidget(m_editor, 1);
    row->addWidget(m_suffix);
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (m_onChanged)
            m_onChanged(m_editor->text());
    });
    // textEdited comes only from the user's edits, so emptying the editor in clear() does not
    // start the timer.
    connect(m_editor, &QLineEdit::textEdited, this, [this] { edited(); });
    showSuffix(m_suffix, initialText.isEmpty());
}

QString SearchInput::text() const {
    return m_editor->text();
}

void SearchInput::edited() {
    showSuffix(m_suffix, m_editor->text().isEmpty());
    // Starting a running timer restarts it: keys at 0, 100 and 250 ms give one call at 450 ms.
    m_debounce.start();
}

void SearchInput::clear() {
    // Otherwise a search still waiting from the last key would run after the clear handler.
    m_debounce.stop();
    m_editor->clear();
    showSuffix(m_suffix, true);
    if (m_onClear)
        m_onClear();
}

void SearchInput::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The list is searched from the keyboard at once.
    if (m_focusWhenShown && !m_focusAsked) {
        // Set once and not reset, so showing the box again later does not take the focus a second
        // time.
        m_focusAsked = true;
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

void SearchInput::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(kOuter, kOuter, -kOuter, -kOuter);
    ColorPair colors{Theme::primaryStart, Theme::primaryEnd};
    if (m_press->isPressed())
        colors = {Theme::pressedColor, Theme::pressedColor};
    else if (m_press->isHovered())
        colors = {Theme::hoverStart, Theme::hoverEnd};
    // The whole frame is filled and the white box is painted over it, which leaves a gradient
    // border 2 wide.
    GradientBox::fill(painter, frame, kRadius, colors);
    const QRectF box = frame.adjusted(kFrame, kFrame, -kFrame, -kFrame);
    GradientBox::shadow(painter, box, kRadius);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, Qt::white);
}
