/*
 * Offers a fixed list of code and name pairs in a combo box, with separate texts for the open list
 * and the closed box. A choice by mouse, keyboard or type-ahead ends in onChange(), which stores
 * the code in m_selection and in the control's value, then starts runChange() to validate it and
 * report it to the page. Saving takes another path: saveField() starts runSetError(), where
 * validation may overrule the required rule. Both coroutines hold the widget through a QPointer,
 * because it can disappear while they wait.
 */
#include "controls/ItemsDropDown.h"

#include "base/Clock.h"
#include "controls/TextRules.h"
#include "look/AccessibleControl.h"
#include "look/BorderDecorator.h"
#include "look/Theme.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QStylePainter>

namespace {
// The closed box's text is stored under this role; Qt::UserRole itself already holds the item's
// code, which addItem() puts there.
constexpr int kDisplayRole = Qt::UserRole + 1;
// In microseconds, just under one second; the comparison in selectItemStartingWith() includes the
// limit itself.
constexpr qint64 kTypeAheadWindowUsecs = 999'000;

QString valueText(const QVariant &value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// The closed box shows the chosen item as the control wants it, which may differ from the list.
class ItemsBox : public QComboBox, public AccessibleControl {
public:
    using QComboBox::QComboBox;

    // Qt's own description names a box after its current entry; ours after the field's label.
    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleText() const override { return accessibleName(); }
    QString accessibleValue() const override { return currentData(kDisplayRole).toString(); }
    void accessiblePress() override { showPopup(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Only the label part of the style is drawn, with the text swapped for the closed box's
        // own, so the style's frame and arrow do not appear.
        option.currentText = currentData(kDisplayRole).toString();
        option.frame = false;
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        QPainter arrow(this);
        arrow.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF symbol(width() - 22, height() / 2.0 - 2, 16, 16);
        arrow.drawImage(symbol, openListSymbol());
    }

private:
    // The open-list symbol: the "images/dropdown.png" asset tinted grey.
    static const QImage &openListSymbol() {
        // Built on the first paint and shared by the boxes from then on, so the tint keeps the
        // colour the theme gave at that moment.
        static const QImage tinted = [] {
            QImage image = QImage(QStringLiteral(":/images/dropdown.png"))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&image);
            // SourceIn keeps the alpha of the picture and replaces its colour, so the fill shows
            // only where the arrow is opaque.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), Theme::color(Theme::labelColor));
            return image;
        }();
        return tinted;
    }
};
} // namespace

// For code "DE" and name "Germany" the results are "DE", "Germany" or "DE - Germany". An unlisted
// display value falls through to the name.
QString ItemsDropDown::getTextForDropdownItem(GenDropdownDisplay display, const QString &code,
                                              const QString &name) {
    switch (display) {
    case GenDropdownDisplay::code:
        return code;
    case GenDropdownDisplay::codeAndName:
        return code + QStringLiteral(" - ") + name;
    case GenDropdownDisplay::name:
        break;
    }
    return name;
}

ItemsDropDown::ItemsDropDown(ControlInputs given, QWidget *parent) : ControlView(std::move(given), parent) {
    GenControl &c = control();
    m_selection = valueText(c.value);
    // A stored code that is not among the items shows as "???" instead of failing.
    GenDropdownItems &items = *c.dropdownItems;
    if (std::none_of(items.begin(), items.end(),
                     [this](const auto &item) { return item.first == m_selection; }))
        items.append({m_selection, QStringLiteral("???")});

    m_box = new ItemsBox;
    m_box->setObjectName(QStringLiteral("dropdownBox"));
    m_box->setAccessibleName(c.label);
    m_box->setFont(Theme::fontOf(c.textStyle, 16, 400));
    m_box->setStyleSheet(
        QStringLiteral("QComboBox { background: transparent; border: none; padding: 24px 13px 8px 13px; }"));
    m_box->setFocusPolicy(c.isReadOnly ? Qt::NoFocus : Qt::StrongFocus);
    m_box->setEnabled(!c.isReadOnly);
    for (const auto &[code, name] : items) {
        m_box->addItem(getTextForDropdownItem(c.dropdownDisplayList, code, name), code);
        // The item was just appended, so count() - 1 is its index.
        m_box->setItemData(m_box->count() - 1, getTextForDropdownItem(c.dropdownDisplayControl, code, name),
                           kDisplayRole);
    }
    // findData() gives -1 for an unknown code; max() turns that into the first entry.
    m_box->setCurrentIndex(std::max(0, m_box->findData(m_selection)));
    m_box->installEventFilter(this);
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // select() can move the box without calling onChange() again.
    connect(m_box, &QComboBox::activated, this,
            [this](int index) { onChange(m_box->itemData(index).toString()); });

    m_frame = addFrame(m_box);
    showState();
    registerField();
}

QWidget *ItemsDropDown::focusTarget() const {
    return control().isReadOnly ? nullptr : m_box;
}

QString ItemsDropDown::shownText() const {
    return m_box->currentData(kDisplayRole).toString();
}

void ItemsDropDown::showState() {
    m_frame->setLabelText(getLabel());
    m_frame->setHasError(hasError());
    m_frame->setFillColor(Theme::color(m_box->hasFocus() ? Theme::focusFillColor : Theme::inputFillColor));
}

ControlView::ErrorState ItemsDropDown::requiredState() const {
    if (control().isNotEmpty && m_selection.isEmpty())
        return {true, TextRules::requiredMessage()};
    return {};
}

// The result is returned in either case; showError only decides whether the user sees it, so a
// form can be checked silently.
std::pair<bool, QString> ItemsDropDown::validateField(bool showError) {
    const ErrorState state = requiredState();
    if (showError)
        setErrorState(state);
    return {!state.hasError, state.text};
}

void ItemsDropDown::saveField() {
    startTask(setError());
}

void ItemsDropDown::select(const QString &code) {
    m_selection = code;
    m_box->setCurrentIndex(std::max(0, m_box->findData(code)));
}

void ItemsDropDown::onChange(const QString &code) {
    select(code);
    // The new value is stored before the task starts, so the validation works on the chosen code
    // and not on the previous one.
    control().value = code;
    startTask(runChange(this));
}

QCoro::Task<> ItemsDropDown::runChange(QPointer<ItemsDropDown> self) {
    if (!self)
        co_return;
    // This shared pointer is passed to the page's command after the wait, independent of the
    // widget's lifetime.
    const GenControlPtr control = self->inputs().control;
    auto validating = runValidation(self.data(), {.before = BeforePlugin::runsFirst});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return;
    // Without a callback of its own the choice is an event for the page.
    if (!outcome->callbackAnswered && self->inputs().onCommand)
        self->inputs().onCommand(self->inputs().arguments.objectId, GenCommandKind::dropdown, control);
    // The command may have closed the page and destroyed this widget, so the pointer is tested
    // again.
    if (self)
        self->setErrorState(self->requiredState());
}

QCoro::Task<> ItemsDropDown::setError() {
    return runSetError(this);
}

QCoro::Task<> ItemsDropDown::runSetError(QPointer<ItemsDropDown> self) {
    if (!self)
        co_return;
    ErrorState state = self->requiredState();
    // The short way out is for a field that meets the required rule and has no callback. A field
    // that breaks the rule goes on to validation even without a callback.
    if (!state.hasError && !self->control().validate) {
        self->setErrorState(state);
        co_return;
    }
    auto validating = runValidation(self.data(), {.before = BeforePlugin::decides});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return;
    // An answer replaces the required state completely: an empty required field answered with an
    // empty message ends up without an error. With no answer the required state stands.
    if (outcome->answered)
        state = {!outcome->message.isEmpty(), outcome->message};
    self->setErrorState(state);
}

bool ItemsDropDown::selectItemStartingWith(QChar character) {
    const GenControl &c = control();
    if (c.isReadOnly || !c.dropdownItems || c.dropdownItems->isEmpty())
        return false;
    const QChar wanted = character.toUpper();
    const GenDropdownItems &items = *c.dropdownItems;
    // Matches against the text of the open list, not of the closed box, and ignores case by
    // comparing upper case.
    const auto startsWith = [&](qsizetype i) {
        return getTextForDropdownItem(c.dropdownDisplayList, items[i].first, items[i].second)
            .toUpper()
            .startsWith(wanted);
    };
    const DateTime now = Clock::now();
    qsizetype found = -1;
    qsizetype current = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].first == m_selection)
            current = i;
    // Cycling needs the same character ignoring case, a previous hit within the time window and a
    // selection that is in the list. Otherwise the search starts at the top.
    const bool cycling =
        m_lastTypeAhead.toUpper() == wanted && m_lastTypeAheadTime.isValid() &&
        now.toUsecsSinceEpoch() - m_lastTypeAheadTime.toUsecsSinceEpoch() <= kTypeAheadWindowUsecs &&
        current >= 0;
    if (cycling) {
        // Starts after the current item and wraps round. With Berlin, Bonn, Paris and Bonn chosen,
        // another "b" tests Paris at step 1 and finds Berlin at step 2. The last step reaches the
        // current item itself, so a sole match is picked again.
        for (qsizetype step = 1; step <= items.size() && found < 0; ++step) {
            const qsizetype i = (current + step) % items.size();
            if (startsWith(i))
                found = i;
        }
    }
    for (qsizetype i = 0; i < items.size() && found < 0; ++i)
        if (startsWith(i))
            found = i;
    if (found < 0)
        return false;
    // Only a hit is remembered; a character without a match returns earlier and leaves the last
    // one and its time unchanged.
    m_lastTypeAhead = character;
    m_lastTypeAheadTime = now;
    onChange(items[found].first);
    return true;
}

bool ItemsDropDown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_box && !isRetired()) {
        GenControl &c = control();
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 128 &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // The key is consumed even when nothing matches, so the combo box's own keyboard
                // search does not also act on it. Ctrl and Alt combinations pass through and
                // remain usable as shortcuts.
                selectItemStartingWith(text[0]);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // A control flagged as not visible hands Tab focus on in the direction it came from,
            // so the user does not stop on it.
            if (!c.isVisible) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                return false;
            }
            showState();
        } else if (event->type() == QEvent::FocusOut) {
            showState();
        }
    }
    return ControlView::eventFilter(watched, event);
}
