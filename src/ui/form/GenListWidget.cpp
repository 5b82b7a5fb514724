#include "form/GenListWidget.h"

#include "base/TS.h"
#include "controls/SearchInput.h"
#include "form/ControlsToWidget.h"
#include "form/GenCardWidget.h"
#include "generator/BrandColors.h"
#include "generator/GenListChanges.h"
#include "generator/UiHost.h"
#include "generator/UiTask.h"
#include "look/AccessibleControl.h"
#include "look/AppText.h"
#include "look/DropShadow.h"
#include "look/GradientBox.h"
#include "look/ScrollLook.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kAddSize = 40;
constexpr int kAddMargin = 16;

// The round add button: a gradient disc with a white plus.
class AddButton : public QWidget, public AccessibleControl {
public:
    explicit AddButton(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("addButton"));
        setFixedSize(kAddSize, kAddSize);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onTap;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return TS::l(QStringLiteral("Add")); }
    void accessiblePress() override {
        if (onTap)
            onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        GradientBox::fill(painter, QRectF(rect()), kAddSize / 2.0, {Theme::primaryStart, Theme::primaryEnd});
        paintSymbol(painter, QRectF(rect()).adjusted(8, 8, -8, -8), QStringLiteral("add"), Qt::white);
    }
    void mouseReleaseEvent(QMouseEvent *) override {
        if (onTap)
            onTap();
    }
};

// The ring shown below the cards while a page is on its way.
class ProgressRing : public QWidget {
public:
    ProgressRing() {
        setObjectName(QStringLiteral("listProgress"));
        setFixedHeight(36 + 16);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::color(BrandColors::lightBlue), 4, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring(width() / 2.0 - 18, 8, 36, 36);
        painter.drawArc(ring, 90 * 16, -270 * 16);
    }
};
} // namespace

GenListWidget::GenListWidget(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_formState(new FormState(this)) {
    setObjectName(QStringLiteral("genList"));
    m_definition = GenListForm::get(tableName());
    const GenProperty property = m_definition->genGetProperty();
    m_hasSearch = m_inputs.isEmbedded || property.hasSearch;
    m_canAdd = property.canAdd;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_firstControlsBox = new QVBoxLayout;
    column->addLayout(m_firstControlsBox);
    if (m_hasSearch) {
        m_search = new SearchInput(TS::l(QStringLiteral("Search")), QString());
        QPointer<GenListWidget> self(this);
        m_search->setOnChanged([self](const QString &text) {
            if (self)
                UiTask::start(self->m_inputs.screen, fetchCards(self, text, true));
        });
        m_search->setOnClear([self] {
            if (self)
                UiTask::start(self->m_inputs.screen, fetchCards(self, QString(), true));
        });
        m_search->editor()->setAccessibleName(TS::l(QStringLiteral("Search")));
        column->addWidget(m_search);
    }
    // How many records match, once counted.
    m_count = new AppText(QString(), TextType::subTitle);
    m_count->setObjectName(QStringLiteral("listCount"));
    m_count->setContentsMargins(Theme::contentPaddingHorizontal, 2, Theme::contentPaddingHorizontal, 4);
    m_count->hide();
    column->addWidget(m_count);

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("cardsColumn"));
    m_cardsColumn = new QVBoxLayout(cards);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(0);
    m_cardsColumn->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent without a style sheet on the scroll area: one there restyles every cell below
    // it each time a page of them is put in. Only the scroll bars keep their flat sheet look.
    ScrollLook::makeTransparent(m_scroll);
    ScrollLook::setTransparentWidget(m_scroll, cards);
    m_scroll->viewport()->installEventFilter(this);
    // The next page is asked for when a scroll ends with nothing left below.
    // A range that shrinks below the value moves the value to the end: no scroll of the user's.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { m_clamping = m_scroll->verticalScrollBar()->value() > maximum; });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (std::exchange(m_clamping, false))
            return;
        if (value == m_scroll->verticalScrollBar()->maximum())
            loadMore();
    });
    auto *shadow = new DropShadow(m_scroll);
    // The shadow's own room below the box is the list's bottom padding.
    column->addWidget(shadow, 1);

    // Records written meanwhile (an import) show where they belong, without moving what is seen.
    if (const QStringList collections = m_definition->genListCollections(); !collections.isEmpty()) {
        auto *changes = new GenListChanges(collections, this);
        connect(changes, &GenListChanges::changed, this,
                [this] { UiTask::start(m_inputs.screen, refreshCards(this)); });
    }

    if (m_canAdd) {
        auto *add = new AddButton(this);
        QPointer<GenListWidget> self(this);
        add->onTap = [self] {
            if (self)
                UiTask::start(self->m_inputs.screen, addRecord(self));
        };
        m_add = add;
        m_add->raise();
    }
}

QString GenListWidget::tableName() const {
    return m_inputs.ownerControl ? m_inputs.ownerControl->childTableName : m_inputs.arguments.tableName;
}

QString GenListWidget::searchText() const {
    return m_search ? m_search->text() : QString();
}

QList<GenCardWidget *> GenListWidget::cardViews() const {
    QList<GenCardWidget *> views;
    for (int i = 0; i < m_cardsColumn->count(); ++i)
        if (auto *card = qobject_cast<GenCardWidget *>(m_cardsColumn->itemAt(i)->widget()))
            views << card;
    return views;
}

QCoro::Task<> GenListWidget::loadData(QPointer<GenListWidget> self) {
    if (!self)
        co_return;
    // A list opened to pick a record starts filtered on the current choice.
    const GenControlPtr select = self->m_inputs.arguments.selectControl;
    if (self->m_search && select && select->type == GenControlType::dropdown &&
        !select->childTableName.isEmpty() && select->value.isValid() && select->value.toLongLong() != 0) {
        // The picked record's code, from the screen of the dropdown's records.
        const GenListFormPtr picked = GenListForm::get(select->childTableName);
        auto coding = picked->genGetSearchCode(select->value.toLongLong());
        const QString code = co_await coding;
        if (!self)
            co_return;
        self->m_search->editor()->setText(code);
    }
    const GenListFormPtr definition = self->m_definition;
    auto first = definition->genListFirstControls();
    const GenControls controls = co_await first;
    if (!self)
        co_return;
    self->m_firstControls = controls;
    self->showFirstControls();
    self->m_started = true;
    auto fetching = fetchCards(self, self->searchText(), true);
    co_await fetching;
}

QCoro::Task<> GenListWidget::fetchCards(QPointer<GenListWidget> self, QString query, bool fromStart) {
    if (!self)
        co_return;
    if (!self->m_hasSearch)
        query.clear();
    std::optional<GenListCursor> after;
    if (!fromStart && !self->m_cards.isEmpty()) {
        after = self->m_cards.last().cursor;
        // Cards without a place in an order (an error card) end the list.
        if (!after)
            co_return;
    }
    self->m_loading = true;
    // A new first page makes the answers still on their way for older requests obsolete.
    const int generation = fromStart ? ++self->m_generation : self->m_generation;
    if (fromStart)
        self->m_cards.clear();
    self->showCards();
    const GenListArguments a = self->m_inputs.arguments;
    const GenListFormPtr definition = self->m_definition;
    auto fetching =
        definition->genListGetCards(self->m_firstControls, query, after, a.parentId, a.parentTableName);
    QList<GenCard> answer;
    try {
        answer = co_await fetching;
    } catch (...) {
        if (self && generation == self->m_generation) {
            self->m_loading = false;
            self->showCards();
        }
        throw;
    }
    if (!self || generation != self->m_generation)
        co_return;
    self->m_loading = false;
    // Only the answer for the end of the list as it still is joins it.
    const std::optional<GenListCursor> end =
        self->m_cards.isEmpty() ? std::nullopt : self->m_cards.last().cursor;
    if (!answer.isEmpty() && end == after)
        self->m_cards += answer;
    self->showCards();
    if (fromStart) {
        auto counting = countCards(self);
        co_await counting;
    }
}

QCoro::Task<> GenListWidget::countCards(QPointer<GenListWidget> self) {
    if (!self)
        co_return;
    const int generation = self->m_generation;
    const GenListArguments a = self->m_inputs.arguments;
    const GenListFormPtr definition = self->m_definition;
    auto counting =
        definition->genListCount(self->m_firstControls, self->m_hasSearch ? self->searchText() : QString(),
                                 a.parentId, a.parentTableName);
    const std::optional<GenListCount> count = co_await counting;
    if (!self || generation != self->m_generation)
        co_return;
    self->showCount(count);
}

void GenListWidget::showCount(const std::optional<GenListCount> &count) {
    if (!count) {
        m_count->hide();
        return;
    }
    const QLocale locale;
    const QString total = locale.toString(count->total);
    QString text;
    if (count->matching != count->total)
        text = TS::l(QStringLiteral("%1 of %2")).arg(locale.toString(count->matching), total);
    else if (TS::singular(count->total))
        text = TS::l(QStringLiteral("%1 record")).arg(total);
    else
        text = TS::l(QStringLiteral("%1 records")).arg(total);
    m_count->setText(text);
    m_count->setAccessibleName(text);
    m_count->show();
}

QCoro::Task<> GenListWidget::refreshCards(QPointer<GenListWidget> self) {
    if (!self || !self->m_started)
        co_return;
    const int generation = ++self->m_generation;
    const qsizetype wanted = std::max<qsizetype>(self->m_cards.size(), kPageSize);
    // As far as the list went: to its last card; when that one went, until a page holds none of the
    // cards shown before, which is where the old end was passed (or many new cards came at once).
    const qint64 lastId = self->m_cards.isEmpty() ? 0 : self->m_cards.last().id;
    QSet<qint64> shown;
    for (const GenCard &card : std::as_const(self->m_cards))
        shown.insert(card.id);
    const std::optional<Anchor> seen = self->anchor();
    const qint64 seenId = seen ? seen->cardId : 0;
    const QString query = self->m_hasSearch ? self->searchText() : QString();
    const GenListArguments a = self->m_inputs.arguments;
    const GenListFormPtr definition = self->m_definition;
    const GenControls firstControls = self->m_firstControls;
    const auto holds = [](const QList<GenCard> &cards, qint64 id) {
        return std::any_of(cards.begin(), cards.end(), [id](const GenCard &card) { return card.id == id; });
    };
    const auto holdsShown = [&shown](const QList<GenCard> &cards) {
        return std::any_of(cards.begin(), cards.end(),
                           [&shown](const GenCard &card) { return shown.contains(card.id); });
    };
    // The cards stay on screen while the new ones are read, a page at a time.
    QList<GenCard> cards;
    std::optional<GenListCursor> after;
    for (;;) {
        auto fetching =
            definition->genListGetCards(firstControls, query, after, a.parentId, a.parentTableName);
        const QList<GenCard> page = co_await fetching;
        if (!self || generation != self->m_generation)
            co_return;
        cards += page;
        if (page.size() < kPageSize || !page.last().cursor || holds(page, lastId))
            break;
        // The card in sight must not go, whatever came above it.
        if (cards.size() >= wanted && (seenId == 0 || holds(cards, seenId)) && !holdsShown(page))
            break;
        after = page.last().cursor;
    }
    const std::optional<Anchor> kept = self->anchor();
    self->m_loading = false;
    self->m_cards = cards;
    // Every view anew: a card read again may say something else.
    self->showCards(true);
    if (kept)
        self->restore(*kept);
    auto counting = countCards(self);
    co_await counting;
}

std::optional<GenListWidget::Anchor> GenListWidget::anchor() const {
    const QList<GenCardWidget *> views = cardViews();
    const int top = m_scroll->verticalScrollBar()->value();
    QWidget *focused = QApplication::focusWidget();
    for (GenCardWidget *view : views)
        if (focused && (view == focused || view->isAncestorOf(focused)))
            return Anchor{view->cardId(), view->y() - top, true,
                          view == focused ? QString() : focused->objectName()};
    for (GenCardWidget *view : views)
        if (view->y() + view->height() > top)
            return Anchor{view->cardId(), view->y() - top, false, {}};
    return std::nullopt;
}

void GenListWidget::restore(const Anchor &anchor) {
    const QList<GenCardWidget *> views = cardViews();
    const auto found = std::find_if(views.begin(), views.end(), [&anchor](const GenCardWidget *view) {
        return view->cardId() == anchor.cardId;
    });
    if (found == views.end())
        return;
    // The new cards are laid out now, not later, so that the scroll range is theirs before any paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroll->verticalScrollBar()->setValue((*found)->y() - anchor.top);
    if (!anchor.focused)
        return;
    QWidget *target = *found;
    if (!anchor.focusedName.isEmpty())
        if (auto *inside = (*found)->findChild<QWidget *>(anchor.focusedName); inside && inside->isVisible())
            target = inside;
    target->setFocus(Qt::OtherFocusReason);
}

void GenListWidget::loadMore() {
    if (m_loading)
        return;
    UiTask::start(m_inputs.screen, fetchCards(this, searchText()));
}

void GenListWidget::showFirstControls() {
    if (m_firstControlsView) {
        m_firstControlsView->hide();
        m_firstControlsView->deleteLater();
        m_firstControlsView = nullptr;
    }
    if (m_firstControls.isEmpty())
        return;
    QPointer<GenListWidget> self(this);
    ControlsToWidget::Inputs in;
    in.screen = m_inputs.screen;
    in.definition = m_definition;
    in.tableName = tableName();
    in.parentTableName = m_inputs.arguments.parentTableName;
    in.parentId = m_inputs.arguments.parentId;
    in.objectId = -1;
    in.controls = m_firstControls;
    in.formKey = m_formState;
    in.isSelect = m_inputs.arguments.isSelect;
    in.maxWidth = m_inputs.maxWidth;
    in.onCommand = [self](qint64 id, const GenCommand &command) {
        if (self)
            self->listCommand(id, command);
    };
    in.onDropdown = [self](const GenControlPtr &control) {
        if (self)
            self->onFilterChanged(control);
    };
    m_firstControlsView = new ControlsToWidget(in);
    m_firstControlsBox->addWidget(m_firstControlsView);
    if (m_screenWidth > 0)
        m_firstControlsView->column()->applyWidths(availableWidth(m_screenWidth, m_phone, m_inputs.maxWidth));
}

void GenListWidget::listCommand(qint64 id, const GenCommand &command) {
    using K = GenCommandKind;
    if (command.kind == K::refreshList || command.kind == K::refresh)
        UiTask::start(m_inputs.screen, fetchCards(this, searchText(), true));
    else if ((command.kind == K::refreshAll || command.kind == K::refreshGenCards ||
              command.kind == K::refreshPage) &&
             m_inputs.onCommand)
        m_inputs.onCommand(id, command);
}

void GenListWidget::onFilterChanged(const GenControlPtr &control) {
    for (const GenControlPtr &first : std::as_const(m_firstControls))
        if (first != control && first->fieldName == control->fieldName)
            first->value = control->value;
    if (!control->validate)
        return;
    QPointer<GenListWidget> self(this);
    const auto run = [](QPointer<GenListWidget> list, GenControlPtr changed) -> QCoro::Task<> {
        auto validating = changed->validate(list->m_firstControls, list->m_inputs.screen);
        const GenAnswer answer = co_await validating;
        if (!list)
            co_return;
        answer.deliver(
            [list](qint64 id, const GenCommand &command, const GenControlPtr &) {
                if (list)
                    list->listCommand(id, command);
            },
            changed);
        // A filter that changed what the list holds asks for its controls anew: the cards follow.
        if (list && answer.has(GenCommandKind::updateControls)) {
            auto fetching = fetchCards(list, list->searchText(), true);
            co_await fetching;
        }
    };
    UiTask::start(m_inputs.screen, run(self, control));
}

QCoro::Task<> GenListWidget::addRecord(QPointer<GenListWidget> self) {
    if (!self)
        co_return;
    const Inputs in = self->m_inputs;
    // Copied: the form's save below may lay this list out anew.
    const GenListFormPtr definition = self->m_definition;
    const GenListArguments a = in.arguments;
    const GenControlPtr owner = in.ownerControl;
    qint64 parentId = a.parentId;
    if (in.isEmbedded && owner) {
        // The owning form saves itself first: a new owner gets its id, which the added record needs.
        qint64 saved = 0;
        if (in.saveOwner) {
            auto saving = in.saveOwner();
            saved = co_await saving;
        }
        if (saved == 0)
            co_return;
        // The form now edits that record (it may lay this list out anew: only the page is used below).
        if (in.onCommand)
            in.onCommand(saved, GenCommandKind::recordSaved);
        parentId = owner->parentId != 0 ? owner->parentId : saved;
    }
    auto titling = definition->genFormGetTitle(0, parentId, a.parentTableName);
    const QString title = co_await titling;
    if (!in.screen || !in.screen->isShown())
        co_return;
    GenFormArguments form;
    form.objectId = 0;
    form.title = title;
    form.tableName = owner ? owner->childTableName : a.tableName;
    form.parentTableName = owner && owner->parentId == 0 ? a.tableName : a.parentTableName;
    form.parentId = parentId;
    form.firstControls = self ? self->m_firstControls : GenControls{};
    form.isSelect = a.isSelect;
    form.showTitleBar = true;
    auto pushed = in.screen->push(QString(kRouteGenForm), RouteArguments(form));
    const QVariant result = co_await pushed;
    if (self && result.toString() == kResultRefresh) {
        auto fetching = fetchCards(self, self->searchText(), true);
        co_await fetching;
    }
}

void GenListWidget::showCards(bool anew) {
    // Cards that are still in the list keep their views; the rest go.
    QList<GenCardWidget *> views = cardViews();
    const bool sameStart =
        !anew && views.size() <= m_cards.size() &&
        std::equal(views.begin(), views.end(), m_cards.begin(),
                   [](const GenCardWidget *view, const GenCard &card) { return view->cardId() == card.id; });
    if (!sameStart) {
        // Hiding the focused card would hand the focus on as a Tab does, which opens the next card.
        if (QWidget *focused = QApplication::focusWidget(); focused && m_scroll->isAncestorOf(focused))
            focused->clearFocus();
        for (GenCardWidget *view : views) {
            m_cardsColumn->removeWidget(view);
            view->hide();
            view->deleteLater();
        }
        views.clear();
    }
    if (m_progress) {
        m_cardsColumn->removeWidget(m_progress);
        delete m_progress;
        m_progress = nullptr;
    }
    QPointer<GenListWidget> self(this);
    if (!views.isEmpty())
        views.last()->setLast(views.size() == m_cards.size());
    for (qsizetype i = views.size(); i < m_cards.size(); ++i) {
        GenCardWidget::Inputs in;
        in.screen = m_inputs.screen;
        in.definition = m_definition;
        in.arguments = m_inputs.arguments;
        in.formKey = m_formState;
        in.isEmbedded = m_inputs.isEmbedded;
        in.isSelected = m_cards[i].id == m_inputs.selectedId;
        in.onCommand = [self](qint64 id, const GenCommand &command) {
            if (self && self->m_inputs.onCommand)
                self->m_inputs.onCommand(id, command);
        };
        in.ownerControl = m_inputs.ownerControl;
        in.card = m_cards[i];
        in.isLast = i == m_cards.size() - 1;
        in.focusOrder = int(i);
        in.maxWidth = m_inputs.maxWidth;
        auto *view = new GenCardWidget(in);
        if (m_screenWidth > 0)
            view->applyScreenWidth(m_screenWidth, m_phone);
        m_cardsColumn->insertWidget(m_cardsColumn->count() - 1, view);
        // Shown now rather than when the layout gets to it, so that it has its place and can take
        // the focus in the same turn.
        view->show();
    }
    if (m_loading) {
        m_progress = new ProgressRing;
        m_cardsColumn->insertWidget(m_cardsColumn->count() - 1, m_progress);
    }
}

void GenListWidget::applyScreenWidth(double screenWidth, bool phone) {
    m_screenWidth = screenWidth;
    m_phone = phone;
    for (GenCardWidget *view : cardViews())
        view->applyScreenWidth(screenWidth, phone);
    if (m_firstControlsView)
        m_firstControlsView->column()->applyWidths(availableWidth(screenWidth, phone, m_inputs.maxWidth));
}

double GenListWidget::getPositionBottom(double listTop, double listHeight, double screenHeight) {
    const double lower = listTop + listHeight;
    return lower > screenHeight ? lower - screenHeight + kAddMargin + 20 : kAddMargin;
}

void GenListWidget::placeAddButton() {
    if (!m_add)
        return;
    const QWidget *screen = window();
    const double top = mapTo(screen, QPoint()).y();
    const double bottom = getPositionBottom(top, height(), screen->height());
    const int below = static_cast<int>(std::min<double>(bottom, height() - kAddSize));
    m_add->move(width() - kAddMargin - kAddSize, height() - below - kAddSize);
    m_add->raise();
}

void GenListWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeAddButton();
}

bool GenListWidget::eventFilter(QObject *watched, QEvent *event) {
    // A wheel turned down at the end of the list asks again, even when nothing scrolls.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QScrollBar *bar = m_scroll->verticalScrollBar();
        if (wheel->angleDelta().y() < 0 && bar->value() == bar->maximum())
            loadMore();
    }
    return QWidget::eventFilter(watched, event);
}
