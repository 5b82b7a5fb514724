/*
 * Draws a clickable icon and, on a click, runs the validation pipeline and shows its message in a
 * pop-up.
 */
#include "controls/IconControl.h"

#include "look/SymbolButton.h"
#include "look/Theme.h"

#include <QHBoxLayout>

IconControl::IconControl(ControlInputs given, QWidget *parent) : DisplayControl(std::move(given), parent) {
    const GenControl &c = control();
    // An icon held in the control's value wins over the configured one; with neither, the name is
    // empty, the colour black and the size 24.
    GenIcon shown;
    if (c.value.canConvert<GenIcon>())
        shown = c.value.value<GenIcon>();
    else if (c.icon)
        shown = *c.icon;
    m_icon = new SymbolButton(shown.name, Theme::color(shown.color.value_or(kColorBlack)),
                              static_cast<int>(shown.size.value_or(24)));
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setCursor(Qt::PointingHandCursor);
    connect(m_icon, &SymbolButton::clicked, this, [this] { startTask(validate()); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const GenTextAlign align = c.textAlign;
    // Right alignment gets a stretch before the icon, left one after it, and any other alignment
    // both, which centres it.
    if (align != GenTextAlign::left && align != GenTextAlign::start)
        row->addStretch();
    row->addWidget(m_icon);
    if (align != GenTextAlign::right && align != GenTextAlign::end)
        row->addStretch();
}

QCoro::Task<> IconControl::validate() {
    return validateAndShow(this, {.before = BeforePlugin::runsFirst});
}
