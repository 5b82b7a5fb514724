/*
 * Lays out a fixed-height bar with navigation on the left, a title in the middle and actions on
 * the right, and paints its background. The inputs are moved into `given` first, and everything
 * after that reads from there. What is shown is decided once, in the constructor; each callback is
 * copied into the control that runs it. The `right` layout is kept as a member because it is later
 * walked to report which actions are present.
 */
#include "TitleBar.h"

#include "AppText.h"
#include "TextFieldControl.h"
#include "Theme.h"
#include "base/TS.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
// An action text: clicking it runs the action.
class ActionText : public AppText {
public:
    ActionText(const QString &text, std::function<void()> action)
        : AppText(text, TextType::secondary), onClick(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
        setMaxLines(2);
        setTextAlign(GenTextAlign::center);
    }

protected:
    // A press that is dragged off the text and released outside it runs nothing.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (onClick && rect().contains(event->position().toPoint()))
            onClick();
    }

private:
    std::function<void()> onClick;
};

// The menu and developer icons are shown by a flag, not by their callback, so an empty `action`
// can get here; calling it unchecked would throw.
SymbolButton *icon(const QString &symbol, const QString &name, const std::function<void()> &action) {
    auto *button = new SymbolButton(symbol, Qt::white, 28);
    button->setObjectName(name);
    QObject::connect(button, &SymbolButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}
} // namespace

TitleBar::TitleBar(Inputs inputs, QWidget *parent) : QWidget(parent), given(std::move(inputs)) {
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(kHeight);
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(0);

    auto *left = new QHBoxLayout;
    // Back wins when both flags are set, so at most one icon stands here.
    if (given.canPop)
        left->addWidget(icon(QStringLiteral("arrow_back"), QStringLiteral("backArrow"), given.onBack));
    else if (given.showMenu)
        left->addWidget(icon(QStringLiteral("menu"), QStringLiteral("menuIcon"), given.onMenu));
    // Stretches 1, 2, 1 keep the title centered while the contents fit: of 400 pixels, the margins
    // leave 384, shared as 96, 192 and 96.
    bar->addLayout(left, 1);

    auto *title = new AppText(given.title, TextType::hover);
    title->setObjectName(QStringLiteral("title"));
    title->setExplicitStyle(GenTextStyle{kColorWhite, 16, 700});
    title->setTextAlign(GenTextAlign::center);
    bar->addWidget(title, 2);

    right = new QHBoxLayout;
    right->setSpacing(0);
    right->addStretch();
    const QString deleteText = TS::l(QStringLiteral("Delete"));
    const QString saveText = given.saveLabel.value_or(TS::l(QStringLiteral("Save")));
    auto addText = [this](const QString &text, const QString &name, const std::function<void()> &action,
                          int rightPadding) {
        auto *item = new ActionText(text, action);
        item->setObjectName(name);
        item->setContentsMargins(10, 2, rightPadding, 2);
        right->addWidget(item);
    };
    if (given.onDelete)
        addText(deleteText, QStringLiteral("actionDelete"), given.onDelete, given.isPhone ? 4 : 10);
    // The gap exists only between two texts. With the paddings it comes to 4 + 0 + 10 = 14 pixels
    // on a phone and 10 + 20 + 10 = 40 elsewhere.
    if (given.onDelete && given.onSave)
        right->addSpacing(given.isPhone ? 0 : 20);
    if (given.onSave)
        addText(saveText, QStringLiteral("actionSave"), given.onSave, 10);
    if (given.onClear)
        right->addWidget(icon(QStringLiteral("clear"), QStringLiteral("actionClear"), given.onClear));
    // The synchronization status indicator takes this place once it exists.
    auto *status = new QWidget;
    status->setObjectName(QStringLiteral("syncStatusSlot"));
    status->setFixedSize(0, 0);
    right->addWidget(status);
    if (given.isDeveloperMode)
        right->addWidget(
            icon(QStringLiteral("developer_mode"), QStringLiteral("actionDeveloper"), given.onDeveloper));
    bar->addLayout(right, 1);
}

// Names come in layout order, left to right. Stretches and spacings have no widget and are passed
// over; the status slot drops out by its name, so a new action needs the "action" prefix to be
// listed.
QStringList TitleBar::actionNames() const {
    QStringList names;
    for (int i = 0; i < right->count(); ++i) {
        if (QWidget *w = right->itemAt(i)->widget(); w && w->objectName().startsWith(QLatin1String("action")))
            names << w->objectName();
    }
    return names;
}

// Searches all descendants, not just the right side, so "backArrow" is found too; null when no
// child has the name.
QWidget *TitleBar::action(const QString &objectName) const {
    return findChild<QWidget *>(objectName);
}

void TitleBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Developer mode gives both ends the same color, which turns the gradient into a flat fill.
    const GenColor start = given.isDeveloperMode ? 0xFFFF7800 : Theme::primaryStart;
    const GenColor end = given.isDeveloperMode ? 0xFFFF7800 : Theme::primaryEnd;
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, Theme::color(start));
    gradient.setColorAt(1, Theme::color(end));
    painter.fillRect(rect(), gradient);
}
