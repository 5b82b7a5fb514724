/*
 * Shows one record as a form and rebuilds its whole view tree whenever the arguments, controls or
 * focus field change. The first environment change takes the arguments from the route, schedules a
 * build and starts fetching the controls; their arrival schedules another build. Commands reported
 * by the controls come back through one callback, which closes the page, saves, or changes that
 * state and schedules a build again. The form state belongs to the page, so it outlasts the views.
 * The coroutines hold the page through a QPointer, as it may go while they wait.
 */
#include "form/GenFormPage.h"

#include "form/ControlsColumn.h"
#include "form/FormActions.h"
#include "forms/GenControllerImpl.h"
#include "forms/UiHost.h"
#include "look/Theme.h"
#include "shell/AppScaffold.h"
#include "shell/Navigator.h"
#include "shell/TitleBar.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// Sets up just an empty layout. build() returns at once while m_args is unset, so the first
// content waits for onEnvironmentChanged().
GenFormPage::GenFormPage(RouteSettings settings, QWidget *parent)
    : Page(std::move(settings), parent), m_formState(new FormState(this)) {
    setObjectName(QStringLiteral("genFormPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The callback may outlive the page: it holds a QPointer, and updateObjectId() returns 0 when that
// is null. The task is dropped here, so the id from a save reaches only callers that await
// updateObjectId() themselves.
GenOnCommand GenFormPage::onCommand() {
    QPointer<GenFormPage> self(this);
    return [self](qint64 id, const QString &command, const GenControlPtr &control) {
        updateObjectId(self, id, command, control);
    };
}

void GenFormPage::onEnvironmentChanged() {
    if (!m_args) {
        const auto *given = std::get_if<GenFormArguments>(&settings().arguments);
        // A route that carries another type of arguments, or none, gives a default form instead of
        // an exception from std::get.
        m_args = given ? *given : GenFormArguments{};
    } else {
        m_args->showTitleBar = true;
        m_args->firstControls.reset();
    }
    scheduleBuild();
    fetchControls(this);
}

// Without reloadControls this fetches only while no controls are held, so a later environment
// change rebuilds the views from the controls already there.
QCoro::Task<> GenFormPage::fetchControls(QPointer<GenFormPage> self, bool reloadControls) {
    if (!self || !self->m_args || (!reloadControls && !self->m_formControls.isEmpty()))
        co_return;
    // Copied because a command may replace m_args during the wait.
    const GenFormArguments a = *self->m_args;
    const GenControllerImpl controller;
    auto pending = controller.genFormGetControls(a.objectId, a.parentId, a.parentTableName, a.tableName);
    const GenControls answer = co_await pending;
    if (!self || self->isClosed())
        co_return;
    self->m_formControls = answer;
    // Nothing sets this back to true, so a reload does not count as loading.
    self->m_loading = false;
    self->scheduleBuild();
}

// Returns the saved id for a save and 0 for the other commands. The parameters are taken by value
// so that they live in the coroutine's frame across a wait.
QCoro::Task<qint64> GenFormPage::updateObjectId(QPointer<GenFormPage> self, qint64 id, QString command,
                                                GenControlPtr control) {
    if (!self || self->isClosed() || !self->m_args)
        co_return 0;
    if (command == GenCommand::goBackRefresh) {
        self->host()->close(QStringLiteral("REFRESH"));
    } else if (command == GenCommand::dropdown) {
    } else if (command == GenCommand::save) {
        const ScreenContext context = self->host();
        auto saving =
            FormActions::save(context, *self->m_args, self->m_formControls, self->m_formState, false);
        const qint64 saved = co_await saving;
        co_return saved;
    } else if (command == GenCommand::updateControls) {
        // Control values changed in place need only a new layout, not a fetch.
        self->scheduleBuild();
    } else if (command.contains(GenCommand::focus)) {
        // The command carries the field name after the first separator, hence contains() above
        // instead of a comparison. That test comes before the ones below, so their commands must
        // not contain the focus text.
        const qsizetype equals = command.indexOf(GenCommand::focusSeparator);
        self->m_focusField = equals >= 0 ? command.mid(equals + 1) : QString();
        self->scheduleBuild();
    } else if (command == GenCommand::closeForm) {
        // self is tested again because the call before it may already have closed or destroyed the
        // page.
        if (self->navigateBackForPageFunc() && self && !self->isClosed())
            self->host()->close(QVariant());
    } else if (command == GenCommand::refresh) {
        self->scheduleBuild();
    } else if (command == GenCommand::refreshGenCards) {
        // The flag is needed: with controls already held, a plain fetch would return without
        // asking.
        auto reloading = fetchControls(self, true);
        co_await reloading;
    } else {
        // Other commands, the empty one included, turn this page to record id. The arguments start
        // fresh, so what is not copied here, such as firstControls, falls back to its default.
        GenFormArguments next;
        next.objectId = id;
        next.lastCommand = command;
        next.sourceControl = control;
        next.title = self->m_args->title;
        next.tableName = self->m_args->tableName;
        next.parentTableName = self->m_args->parentTableName;
        next.parentId = self->m_args->parentId;
        next.isSelect = self->m_args->isSelect;
        next.showTitleBar = true;
        self->m_args = next;
        self->scheduleBuild();
        // An empty command keeps the controls already held and only lays them out under the new
        // arguments.
        if (!command.isEmpty()) {
            auto reloading = fetchControls(self, true);
            co_await reloading;
        }
    }
    co_return 0;
}

bool GenFormPage::navigateBackForPageFunc() {
    QPointer<GenFormPage> self(this);
    return FormActions::genFormNavigateBack(host(), [self] {
        if (self)
            self->leave();
    });
}

// May run long after the question was asked, when the page has already been closed another way.
void GenFormPage::leave() {
    if (!isClosed())
        host()->close(QVariant());
}

// Gives an empty function unless the form was opened from a dropdown with a child table. Otherwise
// clearing closes the page with id 0 in place of a record's id.
std::function<void()> GenFormPage::onClear() {
    const GenControlPtr source = m_args ? m_args->sourceControl : nullptr;
    if (!source || source->type != GenControlType::dropdown || source->childTableName.isEmpty())
        return {};
    QPointer<GenFormPage> self(this);
    return [self] {
        if (self && !self->isClosed())
            self->host()->close(QVariant::fromValue(qint64(0)));
    };
}

void GenFormPage::scheduleBuild() {
    // Deferred: a command may arrive from inside a view that the rebuild replaces.
    if (m_buildPending)
        return;
    // Several requests in one turn of the event loop end in a single build.
    m_buildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before building, so that a request made during build() gets a build of its own.
        m_buildPending = false;
        build();
    });
}

void GenFormPage::build() {
    if (!m_args || isClosed())
        return;
    const GenFormArguments a = *m_args;
    const bool noTitleBar = a.tableName == QLatin1String("Login") || !a.showTitleBar;
    Navigator *nav = navigator();
    const bool canPop = nav && nav->canPop(this);
    const GenControllerImpl controller;
    const GenProperty property = controller.genGetProperty(a.tableName);
    const std::array<GenColor, 2> colors = property.backgroundColors.value_or(
        std::array<GenColor, 2>{Theme::pageBackground, Theme::pageBackground});

    QPointer<GenFormPage> self(this);
    TitleBar *titleBar = nullptr;
    if (!noTitleBar) {
        TitleBar::Inputs inputs;
        inputs.title = a.title;
        inputs.canPop = canPop;
        inputs.showMenu = !canPop;
        inputs.isSynchronization = a.tableName == QLatin1String("Synchronization");
        inputs.isAdminLog = a.tableName == QLatin1String("AdminLog");
        inputs.isPhone = isPhone(QSizeF(size()));
        // Id 0 stands for a record not yet saved, which leaves nothing to delete.
        if (property.canDelete && a.objectId != 0) {
            // The handlers read m_args when pressed, not the copy taken for this build.
            inputs.onDelete = [self] {
                if (!self || !self->m_args)
                    return;
                FormActions::deleteRecord(self->host(), self->m_args->tableName, self->m_args->objectId,
                                          self->onCommand(), true);
            };
        }
        if (property.canSave) {
            inputs.onSave = [self] {
                if (self && self->m_args)
                    FormActions::save(self->host(), *self->m_args, self->m_formControls, self->m_formState,
                                      true);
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
        titleBar = new TitleBar(inputs);
    }

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *column = new QVBoxLayout(content);
    AppPadding padding;
    padding.maxWidth = property.maxWidth;
    column->setContentsMargins(padding.getPadding(QSizeF(size())));
    // Kept with the maximum width so that resizeEvent() can set new margins without a rebuild.
    m_contentLayout = column;
    m_contentMaxWidth = property.maxWidth;
    column->setSpacing(0);
    column->addSpacing(noTitleBar ? 40 : 0);
    LayoutContext context;
    context.screen = host();
    context.formKey = m_formState;
    context.arguments = a;
    context.controls = m_formControls;
    context.onCommand = onCommand();
    context.maxWidth = property.maxWidth;
    // m_focusField stays set until the next focus command, so later rebuilds pass the same field
    // again.
    auto *laidOut = new ControlsColumn(context, m_focusField, content);
    column->addWidget(laidOut);
    column->addSpacing(20);
    column->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);

    auto *next = new AppScaffold(titleBar, scroll, colors, true, this);
    auto *drawer = new QWidget;
    drawer->setObjectName(QStringLiteral("drawer"));
    drawer->setAutoFillBackground(true);
    next->setDrawer(drawer);
    // The old views leave the layout and the screen now but are deleted later from the event loop,
    // as one of their handlers may still be running.
    if (m_scaffold) {
        layout()->removeWidget(m_scaffold);
        m_scaffold->hide();
        m_scaffold->deleteLater();
    }
    m_scaffold = next;
    // These are plain pointers into the scaffold, so they must move to the new one before the old
    // is deleted.
    m_bar = titleBar;
    m_controlsColumn = laidOut;
    layout()->addWidget(m_scaffold);
    laidOut->applyWidths(QSizeF(size()));
    laidOut->focusInitial();
    emit built();
}

void GenFormPage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    // A resize can come before the first build, when there is nothing to adjust.
    if (!m_controlsColumn || !m_contentLayout)
        return;
    // Paddings and widths follow the window; the views and their state stay.
    AppPadding padding;
    padding.maxWidth = m_contentMaxWidth;
    m_contentLayout->setContentsMargins(padding.getPadding(QSizeF(size())));
    m_controlsColumn->applyWidths(QSizeF(size()));
}
