/*
 * Shows one record of a list as a card: a row of columns, each laid out by a ControlsToWidget,
 * under a thin line, with a second line below the last card. Taps, the Space and Enter keys,
 * tabbing onto a wide card and one command of the columns all end in onTap, which selects the
 * record, closes the page with its id, opens its form or does nothing. The owner has to call
 * applyScreenWidth, as it sets the column widths and also m_phone, which decides how taps and
 * focus behave.
 */
#include "form/GenCardWidget.h"

#include "controls/ClickableItem.h"
#include "form/ControlsToWidget.h"
#include "form/FormActions.h"
#include "generator/BrandColors.h"
#include "generator/UiHost.h"
#include "generator/UiTask.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr GenColor kLineColor = BrandColors::lineGrey;
constexpr GenColor kFocusColor = 0xFFE0E0E0;
constexpr GenColor kPressedColor = 0xFFBDBDBD;

QWidget *line() {
    auto *rule = new QWidget;
    rule->setObjectName(QStringLiteral("cardLine"));
    rule->setFixedHeight(1);
    // Without this the widget would not paint the window colour set below, and the line would be
    // invisible.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Theme::color(kLineColor));
    rule->setPalette(palette);
    return rule;
}
} // namespace

// Fixed columns of 22 and 60 give 82. A phone adds 36 when embedded and 8 otherwise, so 118 or 90;
// a wide screen adds nothing in a list context and 20 elsewhere, so 82 or 102.
int GenCardWidget::fixedWidth(const GenCard &card, bool phone, bool isEmbedded, bool isListContext) {
    int sum = 0;
    for (const GenCardColumn &column : card.columns)
        if (column.widthType == WidthType::fixedPixels)
            sum += column.width;
    if (phone)
        return sum + (isEmbedded ? 36 : 8);
    return sum + (isListContext ? 0 : 20);
}

int GenCardWidget::variableColumnWidth(double screenWidth, double sidePadding, int fixed, bool phone,
                                       bool isListContext, bool isEmbedded, int percentage) {
    double width = screenWidth;
    double side = sidePadding;
    // On a wide screen a list context gives the cards half the width and no side padding.
    if (isListContext && !phone) {
        width /= 2;
        side = 0;
    }
    const double gap = phone || isListContext ? 10 : 20;
    // On a wide screen of 1000 outside a list context, with side padding 40, fixed 102 and 50
    // percent, this is (1000 - 40 - 102 - 20) / 2 = 419, and the result is 417 unless embedded.
    // Too narrow a screen gives 0, not a negative width.
    const double e = (width - side - (fixed == 0 ? 20 : fixed) - gap) * percentage / 100.0;
    return std::max(0, static_cast<int>(std::floor(e)) - (isEmbedded ? 10 : 2));
}

GenCardWidget::GenCardWidget(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs)) {
    setObjectName(QStringLiteral("card"));
    setFocusPolicy(Qt::TabFocus);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(line());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The handlers below can be called when the card is already destroyed. The QPointer is null by
    // then, which each of them checks before using the card.
    QPointer<GenCardWidget> self(this);
    for (const GenCardColumn &cardColumn : m_inputs.card.columns) {
        ControlsToWidget::Inputs in;
        in.screen = m_inputs.screen;
        in.definition = m_inputs.definition;
        in.tableName = m_inputs.arguments.tableName;
        in.parentTableName = m_inputs.arguments.parentTableName;
        in.parentId = m_inputs.arguments.parentId;
        // route replaces the id by this one for refresh commands and for genCard controls, so
        // those leave a card's column with id -1.
        in.objectId = -1;
        in.controls = cardColumn.controls;
        in.formKey = m_inputs.formKey;
        in.isSelect = m_inputs.arguments.isSelect;
        in.isListContext = m_inputs.isListContext;
        in.isCompact = true;
        in.maxWidth = m_inputs.maxWidth;
        in.onCommand = [self](qint64 id, const GenCommand &command) {
            if (self)
                self->commandFromColumn(id, command);
        };
        in.onDropdown = [](const GenControlPtr &) {};
        auto *view = new ControlsToWidget(in);
        if (cardColumn.widthType == WidthType::variablePercentage)
            view->layout()->setContentsMargins(0, 4, 0, 4);
        m_columns.append(view);
        row->addWidget(view, 0, Qt::AlignTop);
    }
    // The stretch takes the width left over, so the columns stay together at the left.
    row->addStretch();
    column->addLayout(row);
    m_bottomLine = line();
    // In the card before it is shown or hidden: shown without a parent it would be a window of its own.
    column->addWidget(m_bottomLine);
    m_bottomLine->setVisible(m_inputs.isLast);
    m_item = new ClickableItem(content, Qt::white);
    m_item->setHoverColor(Theme::color(kFocusColor));
    m_item->setPressedColor(Theme::color(kPressedColor));
    m_item->setTapHandler([self] {
        if (self)
            self->onTap();
    });
    m_item->setDoubleTapHandler([self] {
        // On a phone a single tap already selects, so the double tap is left to wide screens.
        if (self && !self->m_phone)
            self->onSelect();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_item);
    // This needs m_item, so it comes after the item is made.
    showFocus();
}

void GenCardWidget::applyScreenWidth(double screenWidth, bool phone) {
    m_phone = phone;
    AppPadding padding;
    padding.maxWidth = m_inputs.maxWidth;
    const QMargins margins = padding.getPadding(screenWidth, phone);
    const int fixed = fixedWidth(m_inputs.card, phone, m_inputs.isEmbedded, m_inputs.isListContext);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // The constructor added one view per card column, so the same index fits both lists. The
        // column's width is in pixels for a fixed column and a percentage for a variable one.
        const GenCardColumn &cardColumn = m_inputs.card.columns[i];
        const int width =
            cardColumn.widthType == WidthType::fixedPixels
                ? cardColumn.width
                : variableColumnWidth(screenWidth, margins.left() + margins.right(), fixed, phone,
                                      m_inputs.isListContext, m_inputs.isEmbedded, cardColumn.width);
        m_columns[i]->setFixedWidth(width);
        m_columns[i]->column()->applyWidths(width);
    }
}

void GenCardWidget::setLast(bool last) {
    m_inputs.isLast = last;
    m_bottomLine->setVisible(last);
}

QList<int> GenCardWidget::columnWidths() const {
    QList<int> widths;
    for (const ControlsToWidget *view : m_columns)
        widths << view->width();
    return widths;
}

void GenCardWidget::commandFromColumn(qint64 id, const GenCommand &command) {
    // This command acts like a tap on the card and is still passed on to the owner afterwards.
    if (command.kind == GenCommandKind::updateSingleGenCard)
        onTap();
    if (m_inputs.onCommand)
        m_inputs.onCommand(id, command);
}

bool GenCardWidget::onSelect() {
    // The result tells onTap whether the tap was used up by the selection.
    if (!m_inputs.arguments.isSelect)
        return false;
    FormActions::select(m_inputs.screen, m_inputs.card.id, true);
    return true;
}

void GenCardWidget::onTap() {
    // The order of the checks matters: on a phone a selection wins over everything else, while on
    // a wide screen a single tap goes on to the checks below, even in a list opened for selecting.
    if (m_phone && onSelect())
        return;
    const GenControlPtr owner = m_inputs.ownerControl;
    // A genCard control without a child table has no form to open for its records.
    if (owner && owner->type == GenControlType::genCard && owner->childTableName.isEmpty())
        return;
    if (m_inputs.arguments.selectControl) {
        if (m_inputs.screen && m_inputs.screen->isShown())
            m_inputs.screen->close(QVariant::fromValue(m_inputs.card.id));
        return;
    }
    UiTask::start(m_inputs.screen, onNextForm(this));
}

QCoro::Task<> GenCardWidget::onNextForm(QPointer<GenCardWidget> self) {
    if (!self)
        co_return;
    // The card can be destroyed during the waits below, so its inputs are copied first and self is
    // not touched again.
    const Inputs in = self->m_inputs;
    const GenControlPtr owner = in.ownerControl;
    // An owner control supplies the table and the parent id, while the parent table comes from the
    // list's arguments in both cases.
    const QString tableName = owner ? owner->childTableName : in.arguments.tableName;
    const qint64 parentId = owner ? owner->parentId : in.arguments.parentId;
    const qint64 id = in.card.id;
    auto titling = in.definition->genFormGetTitle(id, parentId, in.arguments.parentTableName);
    const QString title = co_await titling;
    if (!in.screen || !in.screen->isShown())
        co_return;
    GenFormArguments form;
    form.objectId = id;
    form.title = title;
    form.tableName = tableName;
    form.parentTableName = in.arguments.parentTableName;
    form.parentId = parentId;
    form.isSelect = in.arguments.isSelect;
    form.showTitleBar = true;
    auto pushed = in.screen->push(QString(kRouteGenForm), RouteArguments(form));
    const QVariant result = co_await pushed;
    // The owner is told through the copied callback, so the refresh is reported even if this card
    // has been replaced in the meantime.
    if (result.toString() == kResultRefresh && in.onCommand)
        in.onCommand(id, GenCommandKind::refreshGenCards);
}

void GenCardWidget::keyPressEvent(QKeyEvent *event) {
    // These keys end here. All others go to the base class, which lets the parent widget see them.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GenCardWidget::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // showFocus reads this flag, so it is set first. A focus gained by a click or by code, such as
    // setFocus with OtherFocusReason, colours the card but does not open it.
    m_hasFocus = true;
    showFocus();
    // Moving the keyboard onto a card opens it, on a wide screen.
    if (!m_phone && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        onTap();
}

void GenCardWidget::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    m_hasFocus = false;
    showFocus();
}

void GenCardWidget::showFocus() {
    // A selected card stays grey when it loses the focus, as either condition is enough.
    m_item->setBaseColor(Theme::color(m_hasFocus || m_inputs.isSelected ? kFocusColor : 0xFFFFFFFF));
}
