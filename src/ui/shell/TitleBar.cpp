/*
 * Builds the title bar from its Inputs in the constructor: navigation on the left, actions and the
 * synchronization indicator on the right. Delete, save, clear and export appear when their handler
 * is set; back, menu and developer mode go by flags. The title belongs to no layout, so
 * resizeEvent() places it from the widths of the two sides. The actions carry object names
 * beginning with "action", by which actionNames() recognizes them.
 */
#include "shell/TitleBar.h"

#include "base/TS.h"
#include "look/AccessibleControl.h"
#include "look/AppText.h"
#include "look/SymbolButton.h"
#include "look/Theme.h"
#include "shell/SynchronizationStatusWidget.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
// An action text: clicking it runs the action.
class ActionText : public AppText, public AccessibleControl {
public:
    ActionText(const QString &text, std::function<void()> action)
        : AppText(text, TextType::secondary), m_onClick(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
        setMaxLines(2);
        setTextAlign(GenTextAlign::center);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return text(); }
    // Assistive technology presses the text through this call, which runs the same action as a
    // click but has no mouse position to check.
    void accessiblePress() override {
        if (m_onClick)
            m_onClick();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A release outside the text cancels the click. The handler is tested first because
        // calling an empty std::function throws.
        if (m_onClick && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The spoken name is translated here, so callers pass the source text; addText() in the
// constructor, by contrast, expects text already translated. The button has no parent yet: it gets
// the bar as parent once its row joins the bar's layout.
SymbolButton *icon(const QString &symbol, const QString &name, const QString &spoken,
                   const std::function<void()> &action) {
    auto *button = new SymbolButton(symbol, Qt::white, 28);
    button->setObjectName(name);
    button->setAccessibleName(TS::l(spoken));
    QObject::connect(button, &SymbolButton::clicked, button, [action] {
        // Back, menu and developer mode are shown by flag, so their handler may be empty; a click
        // then does nothing.
        if (action)
            action();
    });
    return button;
}
} // namespace

TitleBar::TitleBar(Inputs inputs, QWidget *parent) : QWidget(parent), m_given(std::move(inputs)) {
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(kHeight);
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(0);

    m_left = new QHBoxLayout;
    // The back arrow wins when both flags are set; with neither, the left side stays empty.
    if (m_given.canPop)
        m_left->addWidget(icon(QStringLiteral("arrow_back"), QStringLiteral("backArrow"),
                               QStringLiteral("Back"), m_given.onBack));
    else if (m_given.showMenu)
        m_left->addWidget(
            icon(QStringLiteral("menu"), QStringLiteral("menuIcon"), QStringLiteral("Menu"), m_given.onMenu));
    bar->addLayout(m_left);
    bar->addStretch(1);

    // Not in the row: the title is centred on the whole bar, whatever the two sides hold.
    m_title = new AppText(m_given.title, TextType::hover, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setExplicitStyle(GenTextStyle{kColorWhite, 16, 700});
    m_title->setTextAlign(GenTextAlign::center);

    m_right = new QHBoxLayout;
    m_right->setSpacing(0);
    const QString deleteText = TS::l(QStringLiteral("Delete"));
    // A label given by the page is shown as it is, without translation; just the default is
    // translated here.
    const QString saveText = m_given.saveLabel.value_or(TS::l(QStringLiteral("Save")));
    auto addText = [this](const QString &text, const QString &name, const std::function<void()> &action,
                          int rightPadding) {
        auto *item = new ActionText(text, action);
        item->setObjectName(name);
        item->setContentsMargins(10, 2, rightPadding, 2);
        m_right->addWidget(item);
    };
    // The gap between the two texts adds up from the padding and the spacing below: 10 + 20 + 10 =
    // 40 pixels normally, 4 + 0 + 10 = 14 on a phone.
    if (m_given.onDelete)
        addText(deleteText, QStringLiteral("actionDelete"), m_given.onDelete, m_given.isPhone ? 4 : 10);
    if (m_given.onDelete && m_given.onSave)
        m_right->addSpacing(m_given.isPhone ? 0 : 20);
    if (m_given.onSave)
        addText(saveText, QStringLiteral("actionSave"), m_given.onSave, 10);
    if (m_given.onClear)
        m_right->addWidget(icon(QStringLiteral("clear"), QStringLiteral("actionClear"),
                                QStringLiteral("Clear"), m_given.onClear));
    if (m_given.onExport)
        m_right->addWidget(icon(QStringLiteral("download"), QStringLiteral("actionExportCsv"),
                                QStringLiteral("Export to CSV…"), m_given.onExport));
    // On the synchronization and log pages the indicator leaves out the icon that would lead to
    // the page already open. Its object name lacks the "action" prefix, so actionNames() skips it.
    m_status = new SynchronizationStatusWidget(
        {.hideSynchronization = m_given.isSynchronization, .hideWarning = m_given.isAdminLog});
    m_right->addWidget(m_status);
    if (m_given.isDeveloperMode)
        m_right->addWidget(icon(QStringLiteral("developer_mode"), QStringLiteral("actionDeveloper"),
                                QStringLiteral("Developer mode"), m_given.onDeveloper));
    bar->addLayout(m_right);
}

QStringList TitleBar::actionNames() const {
    QStringList names;
    for (int i = 0; i < m_right->count(); ++i) {
        if (QWidget *w = m_right->itemAt(i)->widget();
            w && w->objectName().startsWith(QLatin1String("action")))
            names << w->objectName();
    }
    return names;
}

QWidget *TitleBar::action(const QString &objectName) const {
    // The search covers the whole bar, so "backArrow" or "title" is found as well; an unknown name
    // gives null.
    return findChild<QWidget *>(objectName);
}

void TitleBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    const int left = margins.left() + m_left->sizeHint().width();
    const int right = m_right->sizeHint().width() + margins.right();
    // Keeping the wider side free on both ends puts the title's middle at the middle of the bar.
    // With a width of 400, left 36 and right 150, a title of 90 fits the 100 pixels between 150
    // and 250. A title of 160 does not, and gets the 214 pixels that start at 36.
    const int side = std::max(left, right);
    // Centred on the bar when it fits there; else it takes all the room between the two sides
    // (a translated title and longer action names), and only then is shortened.
    if (width() - 2 * side >= m_title->sizeHint().width())
        m_title->setGeometry(side, 0, width() - 2 * side, height());
    else
        m_title->setGeometry(left, 0, std::max(0, width() - left - right), height());
}

void TitleBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // In developer mode both ends have the same colour, so the gradient comes out as a flat fill.
    const GenColor start = m_given.isDeveloperMode ? 0xFFFF7800 : Theme::primaryStart;
    const GenColor end = m_given.isDeveloperMode ? 0xFFFF7800 : Theme::primaryEnd;
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, Theme::color(start));
    gradient.setColorAt(1, Theme::color(end));
    painter.fillRect(rect(), gradient);
}
