/*
 * Builds and paints the side menu: a header, one row for each menu item and a sign-out button. The
 * constructor makes an empty scrolling column and starts load(), which waits for the items and
 * hands them to getDrawerForItems() if the menu still exists. A press on a row goes to select(),
 * which moves the highlight, asks for the drawer to be closed and then runs the item's action.
 * Rows are numbered from 1 with dividers included, and the press handlers, the highlight and
 * m_entries all rely on that numbering.
 */
#include "shell/SideMenu.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "controls/PressState.h"
#include "generator/BrandColors.h"
#include "generator/UiTask.h"
#include "look/AccessibleControl.h"
#include "look/AppText.h"
#include "look/ScrollLook.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "screens/AppSession.h"
#include "screens/UiGenMenu.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {
constexpr GenColor kDividerColor = 0xFFE5E8EE;
constexpr GenColor kSelectedColor = BrandColors::focusBlue;
constexpr GenColor kHoverColor = 0xFFEEEEEE;

// A path around the box with its own radius at each corner.
QPainterPath roundedPath(const QRectF &r, double topLeft, double topRight, double bottomRight,
                         double bottomLeft) {
    // Runs clockwise from the top edge, with the corner itself as the control point of each curve.
    // A box of 100 by 50 with radii 0, 15, 0, 30 goes from (0, 0) to (85, 0), bends to (100, 15),
    // runs down to (100, 50) and left to (30, 50), bends to (0, 20) and returns. A radius of 0
    // leaves the corner square.
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + topRight));
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.quadTo(r.bottomRight(), QPointF(r.right() - bottomRight, r.bottom()));
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottomLeft));
    path.lineTo(r.left(), r.top() + topLeft);
    path.quadTo(r.topLeft(), QPointF(r.left() + topLeft, r.top()));
    path.closeSubpath();
    return path;
}

class Header : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Theme::color(BrandColors::darkBlue));
        gradient.setColorAt(1, Theme::color(BrandColors::lightBlue));
        // Only the top right and bottom left corners are rounded.
        painter.fillPath(roundedPath(QRectF(rect()), 0, 15, 0, 30), gradient);
    }
};

// One entry: its title, grey under the mouse, highlighted while it is the selected one.
class DrawerItem : public QWidget, public AccessibleControl {
public:
    DrawerItem(const QString &title, std::function<void()> onClick)
        : m_onClick(std::move(onClick)), m_press(new PressState(this)) {
        setObjectName(QStringLiteral("drawerItem"));
        setCursor(Qt::PointingHandCursor);
        // A tap takes the same path as a press through accessibility, so both run the same
        // handler.
        QObject::connect(m_press, &PressState::tapped, this, [this] { accessiblePress(); });
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        m_text = new AppText(title, TextType::subTitle);
        m_text->setMaxLines(2);
        m_text->setTextAlign(GenTextAlign::left);
        // Lets the mouse reach the item below the text; otherwise the label could take the hover
        // and the press.
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_text);
    }
    QString title() const { return m_text->text(); }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }

    QAccessible::Role accessibleRole() const override { return QAccessible::MenuItem; }
    QString accessibleText() const override { return title(); }
    void accessiblePress() override {
        if (m_onClick)
            m_onClick();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // The selected colour wins over the hover colour. With neither, nothing is filled and what
        // lies behind shows through.
        if (m_selected)
            painter.fillRect(rect(), Theme::color(kSelectedColor));
        else if (m_press->isHovered())
            painter.fillRect(rect(), Theme::color(kHoverColor));
    }

private:
    AppText *m_text;
    std::function<void()> m_onClick;
    PressState *m_press;
    bool m_selected = false;
};

// The white menu icon turned a quarter; a press closes the drawer.
class TurnedIcon : public QWidget, public AccessibleControl {
public:
    // onPress must hold a function, as it is called without a test.
    explicit TurnedIcon(std::function<void()> onPress) : m_onPress(std::move(onPress)) {
        setFixedSize(kSize, kSize);
        setCursor(Qt::PointingHandCursor);
        QObject::connect(new PressState(this), &PressState::tapped, this, [this] { m_onPress(); });
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return TS::l(QStringLiteral("Close the menu")); }
    void accessiblePress() override { m_onPress(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Turns the drawing around the centre of the widget; rotating alone would turn it around
        // the top left corner and out of view. With a size of 28 the point (0, 0) becomes (-14,
        // -14), turns to (14, -14) and ends at (28, 0), the top right corner.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(90);
        painter.translate(-width() / 2.0, -height() / 2.0);
        paintSymbol(painter, QRectF(rect()), QStringLiteral("menu"), Qt::white);
    }

private:
    static constexpr int kSize = 28;
    std::function<void()> m_onPress;
};

QWidget *splitItems() {
    // Returned without a parent; the layout it is inserted in gives it one. It is no DrawerItem,
    // which is how the other methods tell dividers from entries.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("splitItems"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(30, 3, 140, 3);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain widget fills itself with the Window colour of its palette only when this is on, so
    // the line needs both this and the palette below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::color(kDividerColor));
    line->setPalette(palette);
    layout->addWidget(line);
    return box;
}

AppText *smallText(const QString &text) {
    auto *label = new AppText(text, TextType::secondary);
    label->setFontSize(12);
    label->setExplicitStyle(GenTextStyle{kColorWhite, 12, 400});
    label->setTextAlign(GenTextAlign::left);
    return label;
}
} // namespace

SideMenu::SideMenu(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sideMenu"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollLook::makeTransparent(scroll);
    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch stays last and takes up the spare height; rows are inserted before it and so
    // stay at the top.
    m_rows->addStretch();
    ScrollLook::setTransparentWidget(scroll, content);
    outer->addWidget(scroll);
    // The menu is returned to its creator still empty; the rows arrive when the items are there.
    UiTask::start(nullptr, load(this));
}

QCoro::Task<> SideMenu::load(QPointer<SideMenu> self) {
    auto loading = UiGenMenu::getItems(QString(UiGenMenu::main));
    const QList<GenMenuItem> items = co_await loading;
    // The menu may be deleted during the wait, and then the items are dropped.
    if (self)
        self->getDrawerForItems(items);
}

void SideMenu::getDrawerForItems(const QList<GenMenuItem> &items) {
    auto *header = new Header;
    header->setObjectName(QStringLiteral("drawerHeader"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 8, 15, 16);
    headerColumn->setSpacing(0);
    auto *line = new QHBoxLayout;
    auto *menuIcon = new TurnedIcon([this] { emit closeRequested(); });
    menuIcon->setObjectName(QStringLiteral("drawerClose"));
    line->addWidget(menuIcon);
    line->addSpacing(15);
    auto *name = new AppText(QStringLiteral("Orvane Admin"), TextType::primary);
    name->setExplicitStyle(GenTextStyle{0xFFCDE1FB, 18, 500});
    line->addWidget(name, 1);
    headerColumn->addLayout(line);
    auto *names = new QVBoxLayout;
    names->setContentsMargins(12, 0, 2, 16);
    names->setSpacing(0);
    for (const QString &text : AppSession::menuHeaderLines()) {
        AppText *label = smallText(text);
        label->setObjectName(QStringLiteral("headerText"));
        names->addWidget(label);
    }
    headerColumn->addLayout(names);
    // The next position in m_rows: the header takes 0, the spacing 1, the items start at 2, and
    // the sign-out row follows them.
    int at = 0;
    m_rows->insertWidget(at++, header);
    m_rows->insertSpacing(at++, 20);

    // Only the list is emptied. Rows already in the layout stay there, so this method is meant to
    // run once for a menu, as load() does.
    m_entries.clear();
    // Dividers count too, so the entry of a row is m_entries[row - 1]. For an entry, a divider and
    // an entry, the last has row 3, index 2 in m_entries and position 4 in the layout.
    int row = 0;
    for (const GenMenuItem &item : items) {
        ++row;
        if (item.type == GenMenuItemType::separator) {
            QWidget *divider = splitItems();
            m_entries << divider;
            m_rows->insertWidget(at++, divider);
            continue;
        }
        // The row and the item are copied into the handler, because the list they come from is
        // gone by the time of a press.
        auto *entry = new DrawerItem(item.title, [this, row, item] { select(row, item); });
        entry->setSelected(row == m_selectedIndex);
        m_entries << entry;
        m_rows->insertWidget(at++, entry);
    }
    auto *signOutRow = new QWidget;
    auto *signOutLine = new QHBoxLayout(signOutRow);
    signOutLine->setContentsMargins(34, 8, 8, 8);
    auto *signOut =
        new Button(Button::Type::main, QStringLiteral("sign_out"), TS::l(QStringLiteral("Sign out")));
    signOut->setFontSize(13);
    QPointer<SideMenu> self(this);
    signOut->setClickHandler([self] {
        // A click that arrives when the menu is deleted or hidden does nothing. The call is
        // qualified because the local button variable has the same name as the method.
        if (self && self->isVisible())
            SideMenu::signOut();
    });
    signOutLine->addWidget(signOut);
    m_rows->insertWidget(at++, signOutRow);
    // Set last, so that isLoaded() means the whole column has been built.
    m_loaded = true;
}

void SideMenu::select(int row, const GenMenuItem &item) {
    m_selectedIndex = row;
    // Clears all entries before marking one, so at most one is highlighted; dividers fail the cast
    // and are skipped.
    for (QWidget *entry : std::as_const(m_entries)) {
        if (auto *drawerItem = dynamic_cast<DrawerItem *>(entry))
            drawerItem->setSelected(false);
    }
    // value() gives null for a position outside the list, and the cast then gives null too, so
    // nothing is marked.
    if (auto *drawerItem = dynamic_cast<DrawerItem *>(m_entries.value(row - 1)))
        drawerItem->setSelected(true);
    // The request to close goes out before the action, so the drawer is told to close before the
    // action can change the screen.
    emit closeRequested();
    UiGenMenu::onMenuItemClicked(item);
}

QStringList SideMenu::entryTitles() const {
    QStringList titles;
    for (QWidget *entry : m_entries) {
        const auto *drawerItem = dynamic_cast<DrawerItem *>(entry);
        // A divider gives an empty string, which keeps the positions equal to those of the menu
        // items.
        titles << (drawerItem ? drawerItem->title() : QString());
    }
    return titles;
}

QWidget *SideMenu::entry(const QString &title) const {
    for (QWidget *entry : m_entries) {
        // With equal titles the first entry wins; dividers don't match, not even an empty title.
        if (const auto *drawerItem = dynamic_cast<DrawerItem *>(entry);
            drawerItem && drawerItem->title() == title)
            return entry;
    }
    return nullptr;
}

void SideMenu::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The white background with its two right corners rounded; the left side is square.
    painter.fillPath(roundedPath(QRectF(rect()), 0, 16, 16, 0), Qt::white);
}

void SideMenu::signOut() {
    AppSession::signOut();
}
