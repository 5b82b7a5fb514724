/*
 * Shows the list form named by the route's table, inside a scaffold with a title bar, a side menu
 * and an import line floating over the cards. The constructor just stores the arguments and looks
 * up the definition; the first onEnvironmentChanged() makes the widgets, because makeTitleBar()
 * needs the scaffold and restartList() needs the body layout. Titles come through the coroutine
 * fetchTitle(), which swaps in a new title bar, while restartList() replaces the whole list
 * widget. Commands from the list return through listCommand().
 */
#include "shell/GenListPage.h"

#include "controls/SearchInput.h"
#include "form/GenListWidget.h"
#include "generator/GenCommand.h"
#include "generator/UiHost.h"
#include "generator/UiTask.h"
#include "look/Theme.h"
#include "shell/AppScaffold.h"
#include "shell/CsvExportDialog.h"
#include "shell/ImportProgress.h"
#include "shell/PageStack.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"

#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

GenListPage::GenListPage(RouteSettings settings, QWidget *parent) : Page(std::move(settings), parent) {
    setObjectName(QStringLiteral("genListPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const auto *given = std::get_if<GenListArguments>(&this->settings().arguments))
        m_args = *given;
    m_definition = GenListForm::get(m_args.tableName);
}

// Returns an empty function unless the page was opened by a dropdown with a child table. The
// returned action closes with a valid qint64 0, which a caller can tell from the invalid QVariant
// that the back arrow gives.
std::function<void()> GenListPage::onClear() {
    const GenControlPtr select = m_args.selectControl;
    if (!select || select->type != GenControlType::dropdown || select->childTableName.isEmpty())
        return {};
    QPointer<GenListPage> self(this);
    return [self] {
        if (self && !self->isClosed())
            self->host()->close(QVariant::fromValue(qint64(0)));
    };
}

// Navigator::showTop() calls this whenever it shows the page, so m_started separates building from
// refreshing. pushAndRemoveAll() makes two calls in a row: the first builds while older pages
// still lie below, the second, after their removal, has the title bar worked out again.
void GenListPage::onEnvironmentChanged() {
    if (m_started) {
        // Back on top: the title bar's back arrow or menu may have changed.
        UiTask::start(host(), fetchTitle(this));
        return;
    }
    m_started = true;
    const bool phone = isPhone(QSizeF(size()));
    const GenColor background = phone ? Theme::pageBackground : 0xFFFFFFFF;
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("listBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setSpacing(0);
    // Over the bottom left of the list, letting clicks through: the cards do not move as an import
    // starts or ends, and the add button on the right stays clear.
    m_progress = new ImportProgress(Theme::darkBlue, m_body);
    m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain widget paints its palette's Window colour only with auto-fill on. Alpha 230 of 255
    // is about 90% opaque, so the cards show through faintly.
    m_progress->setAutoFillBackground(true);
    QPalette translucent = m_progress->palette();
    translucent.setColor(QPalette::Window, QColor(255, 255, 255, 230));
    m_progress->setPalette(translucent);
    // The progress line is in no layout, so eventFilter() places it: the body reports its resizes,
    // the line its own changes of text.
    m_body->installEventFilter(this);
    m_progress->installEventFilter(this);
    m_scaffold = new AppScaffold(nullptr, m_body, {background, background}, true, this);
    m_scaffold->setDragMayOpen([this] { return isFirstPage(); });
    auto *drawer = new SideMenu;
    connect(drawer, &SideMenu::closeRequested, m_scaffold, &AppScaffold::closeDrawer);
    m_scaffold->setDrawer(drawer);
    layout()->addWidget(m_scaffold);
    makeTitleBar(QString());
    UiTask::start(host(), fetchTitle(this));
    restartList();
}

QCoro::Task<> GenListPage::fetchTitle(QPointer<GenListPage> self) {
    if (!self)
        co_return;
    // Local copies live in the coroutine's frame and outlast the page if it is deleted while the
    // title is awaited, which is also why self is tested again afterwards.
    const GenListArguments a = self->m_args;
    const GenListFormPtr definition = self->m_definition;
    auto titling = definition->genListGetTitle(a.parentId, a.parentTableName);
    const QString title = co_await titling;
    if (self && !self->isClosed())
        self->makeTitleBar(title);
}

void GenListPage::makeTitleBar(const QString &title) {
    const bool canPop = !isFirstPage();
    QPointer<GenListPage> self(this);
    TitleBar::Inputs inputs;
    inputs.title = title;
    inputs.canPop = canPop;
    inputs.showMenu = !canPop;
    inputs.isSynchronization = m_args.tableName == QLatin1String("Synchronization");
    inputs.isAdminLog = m_args.tableName == QLatin1String("AdminLog");
    inputs.isPhone = isPhone(QSizeF(size()));
    inputs.onClear = onClear();
    inputs.onBack = [self] {
        if (self && !self->isClosed() && self->m_definition->genListNavigateBack().isEmpty())
            self->host()->close(QVariant());
    };
    inputs.onMenu = [self] {
        if (self && self->m_scaffold)
            self->m_scaffold->openDrawer();
    };
    // A picker is for choosing one record: it exports nothing.
    if (!m_args.selectControl && !m_definition->genListExportColumns().isEmpty())
        inputs.onExport = [self] {
            // Read at the click, not when the bar is made: restartList() may have replaced m_list
            // since then, and the search text may have changed.
            if (self && self->m_list)
                CsvExportDialog::open(self->window(), {self->m_definition, self->m_list->firstControls(),
                                                       self->m_list->searchText(), self->m_args.parentId,
                                                       self->m_args.parentTableName});
        };
    m_bar = new TitleBar(inputs);
    m_scaffold->setTitleBar(m_bar);
}

// The old list is hidden at once but deleted later by the event loop, because its own code may
// still be on the call stack. The signal at the end tells that loading was started, not that the
// cards are there.
void GenListPage::restartList() {
    ++m_listKey;
    if (m_list) {
        m_bodyLayout->removeWidget(m_list);
        m_list->hide();
        m_list->deleteLater();
    }
    QPointer<GenListPage> self(this);
    GenListWidget::Inputs inputs;
    inputs.screen = host();
    inputs.arguments = m_args;
    inputs.onCommand = [self](qint64 id, const GenCommand &command) {
        if (self)
            self->listCommand(id, command);
    };
    inputs.maxWidth = 1000;
    m_list = new GenListWidget(inputs);
    m_bodyLayout->addWidget(m_list, 1);
    applyWidths();
    UiTask::start(host(), GenListWidget::loadData(m_list));
    emit listStarted();
}

void GenListPage::listCommand(qint64, const GenCommand &command) {
    if (command.kind == GenCommandKind::closeForm) {
        if (!isClosed())
            host()->close(QVariant());
        return;
    }
    // These two kinds leave the list as it is. What gets past this line restarts the list, and
    // refreshPage fetches the title again as well.
    if (command.kind == GenCommandKind::recordSaved || command.kind == GenCommandKind::updateSingleGenCard)
        return;
    // Scheduled: the command may come from a view of the list that the restart removes.
    QPointer<GenListPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, command] {
            if (!self || self->isClosed())
                return;
            self->restartList();
            if (command.kind == GenCommandKind::refreshPage)
                UiTask::start(self->host(), fetchTitle(self));
        },
        Qt::QueuedConnection);
}

bool GenListPage::onKey(PageKey key) {
    if (key == PageKey::search && m_list && m_list->searchInput()) {
        QLineEdit *editor = m_list->searchInput()->editor();
        editor->setFocus(Qt::ShortcutFocusReason);
        editor->selectAll();
        return true;
    }
    if (key == PageKey::refresh && m_list) {
        restartList();
        return true;
    }
    return Page::onKey(key);
}

void GenListPage::applyWidths() {
    // A resize can arrive before the first onEnvironmentChanged() has made the layout.
    if (!m_bodyLayout)
        return;
    const bool phone = isPhone(QSizeF(size()));
    AppPadding padding;
    padding.maxWidth = 1000;
    m_bodyLayout->setContentsMargins(padding.getPadding(width(), phone));
    if (m_list)
        m_list->applyScreenWidth(width(), phone);
}

bool GenListPage::eventFilter(QObject *watched, QEvent *event) {
    // Placed again when the list's room changes and when the line's own text does.
    const bool placed = watched == m_body
                            ? event->type() == QEvent::Resize
                            : event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show;
    if (placed && (watched == m_body || watched == m_progress)) {
        const QSize wanted = m_progress->sizeHint();
        // In a body 400 wide and 600 high, a hint of 500 by 25 gives a width of min(500, 320) =
        // 320 and a top of 600 - 25 - 8 = 567. The max with 0 keeps a body narrower than 80 from
        // giving a negative width.
        const int width = std::min(wanted.width(), std::max(0, m_body->width() - 80));
        m_progress->setGeometry(8, m_body->height() - wanted.height() - 8, width, wanted.height());
        m_progress->raise();
    }
    return Page::eventFilter(watched, event);
}

void GenListPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    applyWidths();
}
