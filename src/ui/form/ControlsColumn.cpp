#include "form/ControlsColumn.h"

#include "controls/BoolControl.h"
#include "controls/Button.h"
#include "controls/TextFieldControl.h"
#include "form/FlowLayout.h"
#include "form/FormActions.h"
#include "look/AppText.h"
#include "look/SharedViews.h"
#include "look/Theme.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {
QWidget *emptyBox() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emptyBox"));
    box->setFixedHeight(0);
    return box;
}

QWidget *textView(const GenControl &control) {
    auto *text = new AppText(control.label, TextType::primary);
    text->setObjectName(control.fieldName.isEmpty() ? QStringLiteral("text") : control.fieldName);
    text->setExplicitStyle(control.textStyle.value_or(GenTextStyle{kColorBlack, 16, 400}));
    text->setMaxLines(1000);
    text->setTextAlign(control.textAlign);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return text;
}

QWidget *separatorView(const GenControl &control) {
    if (control.label.isEmpty())
        return new Separator;
    auto *text = new AppText(control.label, TextType::subTitle);
    text->setObjectName(QStringLiteral("separator"));
    return text;
}

QWidget *formButton(const LayoutItem &item, const LayoutContext &context) {
    const GenControlPtr control = item.control;
    const QString name = control->fieldName.isEmpty() ? control->label : control->fieldName;
    auto *button = new Button(Button::Type::other, name, control->label);
    button->setButtonEnabled(!control->isReadOnly);
    button->setSmall(control->isSmall);
    button->setValue(control->value.canConvert<ButtonValue>() ? control->value.value<ButtonValue>()
                                                              : ButtonValue());
    button->setTextAlign(control->textAlign);
    button->setStyles(control->buttonStyle);
    button->setVisibleFlag(control->isVisible);
    button->setShowLoading(control->showLoadingForValidate);
    button->setIcon(control->icon);
    button->setFormState(context.formKey);
    // The handler copies what the action needs: the button may be rebuilt while the action runs.
    const LayoutContext ctx = context;
    button->setTapHandler([ctx, control]() {
        return FormActions::onClickButton(ctx.screen, ctx.controls, control, ctx.arguments, ctx.onCommand,
                                          ctx.formKey, ctx.isListContext, ctx.arguments.objectId);
    });
    if (item.autofocus)
        button->setFocus(Qt::OtherFocusReason);
    return button;
}

QWidget *focusTarget(QWidget *view) {
    if (auto *text = qobject_cast<TextFieldControl *>(view))
        return text->editor();
    if (auto *yesNo = qobject_cast<BoolControl *>(view))
        return yesNo->indicator();
    if (view && view->focusPolicy() != Qt::NoFocus)
        return view;
    return nullptr;
}
} // namespace

QWidget *controlToFormWidget(const LayoutItem &item, const LayoutContext &context) {
    const GenControl &control = *item.control;
    if (!control.isVisible && !control.isAlwaysShown)
        return emptyBox();
    const GenControls &handed = context.extraControls.isEmpty() ? context.controls : context.extraControls;
    using T = GenControlType;
    switch (control.type) {
    case T::text:
        return textView(control);
    case T::separator:
        return separatorView(control);
    case T::textField:
        return new TextFieldControl({item.control, handed, context.formKey, context.screen, context.arguments,
                                     context.onCommand, item.autofocus, item.focusOrder, control.isPassword,
                                     item.stick});
    case T::switchBox:
        return new SwitchBoxControl(
            {item.control, handed, context.formKey, context.screen, context.arguments.tableName,
             context.onCommand, context.arguments.objectId, item.autofocus, item.focusOrder, item.stick});
    case T::checkBox:
        return new CheckBoxControl(
            {item.control, handed, context.formKey, context.screen, context.arguments.tableName,
             context.onCommand, context.arguments.objectId, item.autofocus, item.focusOrder, Stick::none()});
    case T::button:
        return formButton(item, context);
    default:
        // The views of the other kinds arrive with their own screens.
        return emptyBox();
    }
}

ControlsColumn::ControlsColumn(LayoutContext layoutContext, const QString &focusFieldName, QWidget *parent)
    : QWidget(parent), m_context(std::move(layoutContext)) {
    m_layoutPlan = planLayout(m_context.controls, focusFieldName, m_context.isCompact);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const LayoutItem &item : m_layoutPlan.items) {
        PlacedControl placed;
        placed.item = item;
        placed.view = controlToFormWidget(item, m_context);
        placed.padded = new QWidget;
        placed.padded->setObjectName(QStringLiteral("padded_") + item.control->fieldName);
        auto *box = new QVBoxLayout(placed.padded);
        box->setContentsMargins(item.padding);
        box->setSpacing(0);
        box->addWidget(placed.view);
        m_placedControls << placed;
    }
    for (const LayoutLine &line : m_layoutPlan.lines) {
        if (!line.isRow) {
            column->addWidget(m_placedControls.at(line.items.first()).padded, 0, Qt::AlignLeft);
            continue;
        }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("row"));
        auto *flow = new FlowLayout(row);
        for (qsizetype index : line.items)
            flow->addWidget(m_placedControls.at(index).padded);
        column->addWidget(row);
    }
    orderFocus();
}

QWidget *ControlsColumn::viewFor(const QString &fieldName) const {
    for (const PlacedControl &placed : m_placedControls) {
        if (placed.item.control->fieldName == fieldName)
            return placed.view;
    }
    return nullptr;
}

QWidget *ControlsColumn::autofocusView() const {
    for (const PlacedControl &placed : m_placedControls) {
        if (placed.item.autofocus)
            return placed.view;
    }
    return nullptr;
}

void ControlsColumn::focusInitial() {
    if (QWidget *target = focusTarget(autofocusView()))
        target->setFocus(Qt::OtherFocusReason);
}

void ControlsColumn::orderFocus() {
    QList<const PlacedControl *> ordered;
    for (const PlacedControl &placed : m_placedControls)
        ordered << &placed;
    std::stable_sort(ordered.begin(), ordered.end(), [](const PlacedControl *a, const PlacedControl *b) {
        return a->item.focusOrder < b->item.focusOrder;
    });
    QWidget *previous = nullptr;
    for (const PlacedControl *placed : ordered) {
        QWidget *target = focusTarget(placed->view);
        if (!target)
            continue;
        if (previous)
            setTabOrder(previous, target);
        previous = target;
    }
}

void ControlsColumn::applyWidths(const QSizeF &screen) {
    const double available = availableWidth(screen, m_context.maxWidth);
    for (const PlacedControl &placed : m_placedControls) {
        const ControlWidth width = controlWidth(*placed.item.control, available);
        placed.padded->setMinimumWidth(0);
        placed.padded->setMaximumWidth(QWIDGETSIZE_MAX);
        const double natural = placed.padded->sizeHint().width();
        const double chosen = std::min(addToRowWidth(placed.item.control->type, width, natural), available);
        placed.padded->setFixedWidth(static_cast<int>(std::floor(chosen)));
    }
}
