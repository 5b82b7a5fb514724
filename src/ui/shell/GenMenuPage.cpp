/*
 * Shows the items of one menu as white rounded groups of tappable tiles in a scrolling column. The
 * first onEnvironmentChanged() stores the arguments, builds the frame and starts getBody(), which
 * awaits the items and hands them to showGroups(); later calls just renew the title bar.
 * showGroups() also records the tiles in m_tiles, which groupTitles() and tile() search, so both
 * find nothing until the items have arrived. The order matters: build() reads m_args, and
 * showGroups() inserts into the layout that build() makes.
 */
#include "shell/GenMenuPage.h"

#include "controls/ClickableItem.h"
#include "generator/BrandColors.h"
#include "generator/UiHost.h"
#include "generator/UiTask.h"
#include "look/AppText.h"
#include "look/ScrollLook.h"
#include "look/SharedViews.h"
#include "look/SymbolButton.h"
#include "look/Theme.h"
#include "screens/AppSession.h"
#include "screens/UiGenMenu.h"
#include "shell/AppScaffold.h"
#include "shell/PageStack.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr GenColor kArrowColor = BrandColors::darkBlue;
constexpr GenColor kLineColor = BrandColors::lineGrey;

// A white box with rounded corners holding one group of tiles.
class GroupBox : public QWidget {
public:
    GroupBox() { setObjectName(QStringLiteral("menuGroup")); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The corners outside the curve stay unpainted, so the page background shows there.
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 18, 18);
    }
};

} // namespace

GenMenuPage::GenMenuPage(RouteSettings settings, QWidget *parent) : Page(std::move(settings), parent) {
    setObjectName(QStringLiteral("genMenuPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void GenMenuPage::onEnvironmentChanged() {
    // An empty m_args marks the first call. It is filled even when the route carries another
    // argument type, with defaults, because build() and getBody() dereference it without a test.
    if (!m_args) {
        const auto *given = std::get_if<GenMenuArguments>(&settings().arguments);
        m_args = given ? *given : GenMenuArguments{};
        build();
        UiTask::start(host(), getBody(this));
        return;
    }
    // Back on top: the back arrow or the menu icon may have changed.
    build();
}

// Makes a new title bar on each call, but the scroll area, side menu and scaffold just once: an
// existing m_scaffold takes the new bar and the method returns, leaving tiles already shown
// untouched.
void GenMenuPage::build() {
    const bool canPop = !isFirstPage();
    QPointer<GenMenuPage> self(this);
    TitleBar::Inputs inputs;
    inputs.title = m_args->title;
    inputs.canPop = canPop;
    inputs.showMenu = !canPop;
    inputs.isDeveloperMode = AppSession::isDeveloperMode();
    inputs.isPhone = isPhone(QSizeF(size()));
    inputs.onBack = [self] {
        if (self && !self->isClosed())
            self->host()->close(QVariant());
    };
    // Opens the form for "plugin_code" with this menu's table name as the parent. The arguments
    // are put together at the click, and nothing is pushed when the page has no stack.
    inputs.onDeveloper = [self] {
        if (!self)
            return;
        GenFormArguments plugin;
        plugin.title = self->m_args->title;
        plugin.tableName = QStringLiteral("plugin_code");
        plugin.parentTableName = self->m_args->childTableName;
        plugin.showTitleBar = true;
        if (PageStack *stack = self->stack())
            stack->push({kRouteGenForm, plugin});
    };
    inputs.onMenu = [self] {
        if (self && self->m_scaffold)
            self->m_scaffold->openDrawer();
    };
    m_bar = new TitleBar(inputs);
    if (m_scaffold) {
        m_scaffold->setTitleBar(m_bar);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("menuScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollLook::makeTransparent(scroll);
    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(10, 18, 10, 10);
    auto *column = new QWidget;
    // The column follows the window up to this limit. With the outer margins of 10 on each side, a
    // content width of 800 gives a column of 780, while 1400 would leave 1380 and is held at 1000.
    column->setMaximumWidth(1000);
    m_groups = new QVBoxLayout(column);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(26);
    // The stretch stays last and takes the spare height, so that a short menu keeps to the top;
    // showGroups() inserts its boxes in front of it at 0, 1, 2 and so on.
    m_groups->addStretch();
    outer->addWidget(column);
    ScrollLook::setTransparentWidget(scroll, content);
    m_scaffold = new AppScaffold(m_bar, scroll, {Theme::pageBackground, Theme::pageBackground}, true, this);
    m_scaffold->setDragMayOpen([this] { return isFirstPage(); });
    auto *drawer = new SideMenu;
    connect(drawer, &SideMenu::closeRequested, m_scaffold, &AppScaffold::closeDrawer);
    m_scaffold->setDrawer(drawer);
    layout()->addWidget(m_scaffold);
}

QCoro::Task<> GenMenuPage::getBody(QPointer<GenMenuPage> self) {
    auto loading = UiGenMenu::getItems(self->m_args->childTableName);
    const QList<GenMenuItem> items = co_await loading;
    // The page may have been closed or deleted during the wait, and the items are then dropped.
    if (self && !self->isClosed())
        self->showGroups(items);
}

void GenMenuPage::showGroups(const QList<GenMenuItem> &items) {
    m_tiles.clear();
    int at = 0;
    for (const QList<GenMenuTile> &group : UiGenMenu::createGroups(items)) {
        auto *box = new GroupBox;
        auto *tiles = new QVBoxLayout(box);
        // The side margin keeps the tiles clear of the rounded corners: 14 pixels in, the curve of
        // radius 18 lies just 18 - sqrt(18² - 4²), about 0.45 pixels, below the top edge.
        tiles->setContentsMargins(14, 0, 14, 0);
        tiles->setSpacing(0);
        QList<QWidget *> shown;
        for (const GenMenuTile &tile : group) {
            // The tap handler keeps its own copy of the item, because the groups being looped over
            // are gone once this method returns.
            const GenMenuItem item = tile.item;
            auto *leading = new QWidget;
            // An empty leading box takes no room, so the title's indent is the 10 pixels of
            // spacing that settingsTile() adds after it.
            leading->setFixedSize(0, 0);
            QWidget *view = settingsTile([item] { UiGenMenu::onMenuItemClicked(item); }, item.title, leading,
                                         tile.isLastOfGroup);
            tiles->addWidget(view);
            shown << view;
        }
        m_tiles << shown;
        m_groups->insertWidget(at++, box);
    }
    // Also sent when the menu has no items, so a listener is not left waiting on an empty menu.
    emit built();
}

QWidget *GenMenuPage::settingsTile(std::function<void()> onTap, const QString &title, QWidget *leading,
                                   bool isLastOfGroup) {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Separator);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(leading);
    line->addSpacing(10);
    // The object name below is what groupTitles() and tile() look the title up by; renaming it
    // means changing them too.
    auto *text = new AppText(title, TextType::primary);
    text->setObjectName(QStringLiteral("tileTitle"));
    text->setMaxLines(2);
    text->setTextAlign(GenTextAlign::start);
    line->addWidget(text, 1);
    auto *arrow = new SymbolButton(QStringLiteral("arrow_forward"), Theme::color(kArrowColor), 16);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(arrow);
    column->addLayout(line);
    column->addWidget(new Separator);
    if (!isLastOfGroup) {
        auto *divider = new QWidget;
        divider->setObjectName(QStringLiteral("tileLine"));
        divider->setFixedHeight(1);
        // Without auto-fill a plain widget would not paint the palette colour, and the line would
        // be invisible.
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, Theme::color(kLineColor));
        divider->setPalette(palette);
        column->addWidget(divider);
    }
    // The tile takes the clicks.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tile = new ClickableItem(content, Qt::white);
    tile->setObjectName(QStringLiteral("settingsTile"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setTapHandler(std::move(onTap));
    // The tile is returned without a parent from here; adding it to a layout, as showGroups()
    // does, gives it an owner.
    return tile;
}

QList<QStringList> GenMenuPage::groupTitles() const {
    QList<QStringList> groups;
    for (const QList<QWidget *> &group : m_tiles) {
        QStringList titles;
        for (QWidget *tile : group)
            titles << tile->findChild<AppText *>(QStringLiteral("tileTitle"))->text();
        groups << titles;
    }
    return groups;
}

// Compares the exact text shown. With two tiles of the same title the first in screen order is
// returned, and null when none matches.
QWidget *GenMenuPage::tile(const QString &title) const {
    for (const QList<QWidget *> &group : m_tiles) {
        for (QWidget *view : group) {
            if (view->findChild<AppText *>(QStringLiteral("tileTitle"))->text() == title)
                return view;
        }
    }
    return nullptr;
}
