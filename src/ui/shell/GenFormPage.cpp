/*
 * Shows a form made from a screen definition and keeps its views in step with its data.
 * onEnvironmentChanged() settles the arguments and the definition, fetchControls() awaits the
 * controls, and scheduleBuild() gathers requests into one later build(). That replaces the title
 * bar and the content, while the scaffold and the scroll area stay. Commands of the controls
 * return through onCommand() to runCommand(), which closes the page, fetches anew or schedules a
 * build. Coroutines and callbacks hold the page by QPointer, because it can be destroyed while
 * they wait.
 */
#include "shell/GenFormPage.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "form/ControlsColumn.h"
#include "form/FormActions.h"
#include "generator/UiHost.h"
#include "generator/UiTask.h"
#include "local/LogService.h"
#include "look/ScrollLook.h"
#include "look/Theme.h"
#include "shell/AppScaffold.h"
#include "shell/ImportProgress.h"
#include "shell/PageStack.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

GenFormPage::GenFormPage(RouteSettings settings, QWidget *parent)
    : Page(std::move(settings), parent), m_formState(new FormState(this)) {
    setObjectName(QStringLiteral("genFormPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

GenOnCommand GenFormPage::onCommand() {
    QPointer<GenFormPage> self(this);
    // The callback may outlive the page; self is then null and runCommand() returns at its first
    // check.
    return [self](qint64 id, const GenCommand &command, const GenControlPtr &control) {
        UiTask::start(self ? self->host() : nullptr, runCommand(self, id, command, control));
    };
}

void GenFormPage::onEnvironmentChanged() {
    // The first call takes the arguments from the route, or defaults if the route carries another
    // type. Later calls keep them but turn the title bar on and drop the first controls; the fetch
    // below then returns early if the form already has controls.
    if (!m_args) {
        const auto *given = std::get_if<GenFormArguments>(&settings().arguments);
        m_args = given ? *given : GenFormArguments{};
        m_definition = GenListForm::get(m_args->tableName);
    } else {
        m_args->showTitleBar = true;
        m_args->firstControls.reset();
    }
    scheduleBuild();
    UiTask::start(host(), fetchControls(this));
}

QCoro::Task<> GenFormPage::fetchControls(QPointer<GenFormPage> self, bool reloadControls) {
    if (!self || !self->m_args || (!reloadControls && !self->m_formControls.isEmpty()))
        co_return;
    // Copies in the coroutine's own frame, because the page and its members may be gone after the
    // co_await.
    const GenFormArguments a = *self->m_args;
    const GenListFormPtr definition = self->m_definition;
    GenControls answer;
    try {
        auto pending = definition->genFormGetControls(a.objectId, a.parentId, a.parentTableName);
        answer = co_await pending;
    } catch (...) {
        // A definition that fails shows why in place of its form, like one that cannot build it.
        const QString message = UiTask::messageOf(std::current_exception());
        LogService::exception(QStringLiteral("form ") + a.tableName + QStringLiteral(": ") + message);
        answer = GenListForm::getErrorControls(message);
    }
    // Tested again after the wait: an answer for a page closed or destroyed meanwhile is dropped.
    if (!self || self->isClosed())
        co_return;
    self->m_formControls = answer;
    // Must be false when the build runs, since build() gives the initial focus and clears the
    // error flag only once loading is over.
    self->m_loading = false;
    self->scheduleBuild(reloadControls ? Rebuild::reload : Rebuild::keep);
}

QCoro::Task<qint64> GenFormPage::saveInPlace(QPointer<GenFormPage> self) {
    if (!self || self->isClosed() || !self->m_args)
        co_return 0;
    auto saving = FormActions::save(self->host(), self->m_definition, *self->m_args, self->m_formControls,
                                    self->m_formState, false);
    const qint64 saved = co_await saving;
    co_return saved;
}

// The command and the control are taken by value, because the coroutine can suspend and references
// to the caller's objects might not last that long.
QCoro::Task<> GenFormPage::runCommand(QPointer<GenFormPage> self, qint64 id, GenCommand command,
                                      GenControlPtr control) {
    if (!self || self->isClosed() || !self->m_args)
        co_return;
    switch (command.kind) {
    case GenCommandKind::goBackRefresh:
        self->host()->close(QString(kResultRefresh));
        break;
    case GenCommandKind::updateControls:
    case GenCommandKind::refresh:
        self->scheduleBuild();
        break;
    case GenCommandKind::focus:
        self->m_focusField = command.fieldName;
        self->scheduleBuild(Rebuild::focus);
        break;
    case GenCommandKind::closeForm:
        // True means the page may close now; otherwise leave() can close it after a confirmation.
        // self is tested again in case the page went away during the call.
        if (self->navigateBackForPageFunc() && self && !self->isClosed())
            self->host()->close(QVariant());
        break;
    case GenCommandKind::refreshGenCards: {
        // Without the true, fetchControls() would return early on a form that has controls. It
        // also makes the next build drop the error states.
        auto reloading = fetchControls(self, true);
        co_await reloading;
        break;
    }
    case GenCommandKind::recordSaved: {
        // The form now edits that record (a new one was saved, or a form opened from here saved it).
        GenFormArguments next;
        // Starts from a fresh value, so what is not copied, such as the first controls, falls back
        // to its default. A new form with objectId 0 that saved record 57 goes on with 57, and its
        // next title bar can offer Delete. The controls are kept, not fetched again.
        next.objectId = id;
        next.sourceControl = control;
        next.title = self->m_args->title;
        next.tableName = self->m_args->tableName;
        next.parentTableName = self->m_args->parentTableName;
        next.parentId = self->m_args->parentId;
        next.isSelect = self->m_args->isSelect;
        next.showTitleBar = true;
        self->m_args = next;
        self->scheduleBuild();
        break;
    }
    default:
        // The list and card commands, and the dropdown's report, mean nothing to a form.
        break;
    }
}

bool GenFormPage::navigateBackForPageFunc() {
    QPointer<GenFormPage> self(this);
    return FormActions::genFormNavigateBack(host(), m_definition, [self] {
        if (self)
            self->leave();
    });
}

void GenFormPage::leave() {
    if (!isClosed())
        host()->close(QVariant());
}

std::function<void()> GenFormPage::onClear() {
    const GenControlPtr source = m_args ? m_args->sourceControl : nullptr;
    // Only a form opened from a dropdown with a child table can be cleared; others get an empty
    // function. Clearing closes with a qint64 of 0, which differs from the empty QVariant of a
    // plain close.
    if (!source || source->type != GenControlType::dropdown || source->childTableName.isEmpty())
        return {};
    QPointer<GenFormPage> self(this);
    return [self] {
        if (self && !self->isClosed())
            self->host()->close(QVariant::fromValue(qint64(0)));
    };
}

void GenFormPage::scheduleBuild(Rebuild kind) {
    // The flags are set before the early return so that a build already waiting takes them in: a
    // keep followed by a focus in the same turn gives one build that applies the initial focus.
    if (kind == Rebuild::focus)
        m_initialFocusPending = true;
    if (kind == Rebuild::reload)
        m_dropErrors = true;
    // Deferred: a command may arrive from inside a view that the rebuild replaces.
    if (m_buildPending)
        return;
    m_buildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a request made during build() queues another build instead of
        // being lost.
        m_buildPending = false;
        build();
    });
}

// The callbacks read the page's members when pressed, not when the bar is made, so they act on the
// current record. An action that does not apply stays unset, and defaultButton() relies on this
// for onSave.
TitleBar *GenFormPage::makeTitleBar(const GenFormArguments &a, const GenProperty &property) {
    const bool canPop = !isFirstPage();
    QPointer<GenFormPage> self(this);
    TitleBar::Inputs inputs;
    inputs.title = a.title;
    inputs.canPop = canPop;
    inputs.showMenu = !canPop;
    inputs.isSynchronization = a.tableName == QLatin1String("Synchronization");
    inputs.isAdminLog = a.tableName == QLatin1String("AdminLog");
    inputs.isPhone = isPhone(QSizeF(size()));
    if (property.canDelete && a.objectId != 0) {
        inputs.onDelete = [self] {
            if (!self || !self->m_args)
                return;
            UiTask::start(self->host(),
                          FormActions::deleteRecord(self->host(), self->m_definition, self->m_args->objectId,
                                                    self->onCommand(), true));
        };
    }
    if (property.canSave) {
        inputs.onSave = [self] {
            if (self && self->m_args)
                UiTask::start(self->host(), FormActions::save(self->host(), self->m_definition, *self->m_args,
                                                              self->m_formControls, self->m_formState, true));
        };
    }
    inputs.onBack = [self] {
        if (self && self->navigateBackForPageFunc() && self && !self->isClosed())
            self->host()->close(QVariant());
    };
    inputs.onClear = onClear();
    inputs.onMenu = [self] {
        if (self && self->m_scaffold)
            self->m_scaffold->openDrawer();
    };
    return new TitleBar(inputs);
}

// Also sets the column, layout and maximum width that applyWidths() reads, so that call has to
// come after this one. The content has no parent until build() hands it to the scroll area.
QWidget *GenFormPage::makeContent(const GenFormArguments &a, const GenProperty &property, bool noTitleBar) {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->addSpacing(noTitleBar ? 40 : 0);
    LayoutContext context;
    context.screen = host();
    context.definition = m_definition;
    context.formKey = m_formState;
    context.arguments = a;
    context.controls = m_formControls;
    context.onCommand = onCommand();
    QPointer<GenFormPage> self(this);
    context.saveForm = [self] { return saveInPlace(self); };
    context.maxWidth = property.maxWidth;
    m_controlsColumn = new ControlsColumn(context, m_focusField, content);
    column->addWidget(m_controlsColumn);
    if (a.tableName == QLatin1String("Login"))
        column->addWidget(new ImportProgress);
    column->addSpacing(20);
    column->addStretch();
    m_contentLayout = column;
    m_contentMaxWidth = property.maxWidth;
    return content;
}

// The order matters: the state of the old controls is read before they are retired and removed,
// the new content is made and given its widths, and only then do the scroll position, field states
// and focus return.
void GenFormPage::build() {
    if (!m_args || isClosed())
        return;
    const GenFormArguments a = *m_args;
    const bool noTitleBar = a.tableName == QLatin1String("Login") || !a.showTitleBar;
    const GenProperty property = m_definition->genGetProperty();
    const std::array<GenColor, 2> colors = property.backgroundColors.value_or(
        std::array<GenColor, 2>{Theme::pageBackground, Theme::pageBackground});

    if (!m_scaffold) {
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("formScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        // The cells are sized to the viewport: the form never scrolls sideways.
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Transparent without a style sheet on the scroll area: one there restyles every cell below
        // it each time a page of them is put in. Only the scroll bars keep their flat sheet look.
        ScrollLook::makeTransparent(m_scroll);
        // The viewport also changes its width when the scroll bar comes or goes, without a resize
        // of the page.
        m_scroll->viewport()->installEventFilter(this);
        m_scaffold = new AppScaffold(nullptr, m_scroll, colors, true, this);
        m_scaffold->setDragMayOpen([this] { return isFirstPage(); });
        auto *drawer = new SideMenu;
        connect(drawer, &SideMenu::closeRequested, m_scaffold, &AppScaffold::closeDrawer);
        m_scaffold->setDrawer(drawer);
        layout()->addWidget(m_scaffold);
    }
    m_bar = noTitleBar ? nullptr : makeTitleBar(a, property);
    m_scaffold->setTitleBar(m_bar);

    // What the user sees of the form that is replaced: where it is scrolled, which field has the
    // focus and which fields show an error.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    ColumnState kept;
    if (m_controlsColumn) {
        kept = m_controlsColumn->state();
        m_controlsColumn->retire();
        // Off the old views before they go, so that none of them validates on its way out.
        if (!kept.focusedField.isEmpty())
            setFocus(Qt::OtherFocusReason);
    }
    // takeWidget() passes ownership to the caller, so the old content has to be deleted here.
    // deleteLater() waits for the event loop, as one of its views may still be handling an event.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_controlsColumn = nullptr;
    QWidget *content = makeContent(a, property, noTitleBar);
    applyWidths();
    ScrollLook::setTransparentWidget(m_scroll, content);
    // The content is laid out before the old scroll position returns; a position beyond the new
    // range is clamped by the scroll bar.
    content->layout()->activate();
    m_scroll->verticalScrollBar()->setValue(scrolled);

    if (m_initialFocusPending && !m_loading) {
        // With the field name cleared, the restored state names no field to focus and the initial
        // focus decides. Builds made while loading leave the flag set for the first one with
        // fetched controls.
        kept.focusedField.clear();
        m_controlsColumn->restore(kept, !m_dropErrors);
        m_controlsColumn->focusInitial();
        m_initialFocusPending = false;
    } else {
        m_controlsColumn->restore(kept, !m_dropErrors);
    }
    if (!m_loading)
        m_dropErrors = false;
    emit built();
}

void GenFormPage::applyWidths() {
    if (!m_scroll || !m_controlsColumn || !m_contentLayout)
        return;
    // The phone layout follows the window; the widths follow the room left beside the scroll bar.
    const bool phone = isPhone(QSizeF(size()));
    const double width = m_scroll->viewport()->width();
    AppPadding padding;
    padding.maxWidth = m_contentMaxWidth;
    m_contentLayout->setContentsMargins(padding.getPadding(width, phone));
    m_controlsColumn->applyWidths(availableWidth(width, phone, m_contentMaxWidth));
}

bool GenFormPage::eventFilter(QObject *watched, QEvent *event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyWidths();
    return Page::eventFilter(watched, event);
}

void GenFormPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    applyWidths();
}

bool GenFormPage::onKey(PageKey key) {
    // The question is asked only where Back would leave the page. On a first page, without a title
    // bar or with the drawer open, the key goes straight to the base class.
    const bool leaving = key == PageKey::back && m_bar && m_bar->inputs().canPop && m_bar->inputs().onBack &&
                         !(m_scaffold && m_scaffold->isDrawerOpen());
    if (leaving && GenControl::hasChanges(m_formControls)) {
        QPointer<GenFormPage> self(this);
        host()->showQuestion(TS::l(QStringLiteral("Leave this form without saving the changes?")), [self] {
            // The bar is read again when the answer comes, since a build in between may have
            // replaced it.
            if (self && self->m_bar && !self->isClosed())
                self->m_bar->inputs().onBack();
        });
        return true;
    }
    return Page::onKey(key);
}

Button *GenFormPage::defaultButton() const {
    // A form saved from its title bar has none: Enter in one of its fields must not save it.
    if (!m_controlsColumn || (m_bar && m_bar->inputs().onSave))
        return nullptr;
    // Disabled buttons count too: of two visible function buttons neither is the default, even if
    // one is disabled, and a single disabled one gives null at the end.
    Button *found = nullptr;
    for (const GenControlPtr &control : m_formControls) {
        if (control->type != GenControlType::button || control->buttonType != GenButtonType::function ||
            !control->isVisible)
            continue;
        if (found)
            return nullptr; // several actions: none is the obvious one
        found = qobject_cast<Button *>(m_controlsColumn->viewFor(control->fieldName));
    }
    return found && found->isButtonEnabled() ? found : nullptr;
}

void GenFormPage::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a one-line field triggers the button; with the focus elsewhere, or without a default
    // button, the key goes to the base class.
    if (enter && qobject_cast<QLineEdit *>(focusWidget())) {
        if (Button *button = defaultButton()) {
            button->press();
            return;
        }
    }
    Page::keyPressEvent(event);
}
