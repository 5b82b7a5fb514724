/*
 * Keeps a stack of pages, shows the last one and completes a PageResult for each page that leaves.
 * push() goes through addPage() and then awaitResult(); pop() goes through removeEntry(), which
 * completes the result, and then showTop(), which tells the uncovered page.
 */
#include "shell/Navigator.h"

#include "shell/Page.h"
#include "shell/Toast.h"

#include <QCoro/QCoroSignal>
#include <QStackedLayout>

namespace {
QPointer<Navigator> currentNavigator;
}

void PageResult::finish(const QVariant &result) {
    // The first result wins; later calls change nothing and send no second signal.
    if (done)
        return;
    done = true;
    value = result;
    emit finished(result);
}

Navigator::Navigator(RouteBuilder builder, QWidget *parent)
    : QWidget(parent), m_routeBuilder(std::move(builder)), m_stack(new QStackedLayout(this)) {
    m_stack->setContentsMargins(0, 0, 0, 0);
    currentNavigator = this;
    Toast::showOver(this);
}

Navigator::~Navigator() {
    // Waiting callers are told the pages are gone; they check isShown() before going on.
    while (!m_entries.isEmpty())
        removeEntry(m_entries.size() - 1, QVariant());
    if (currentNavigator == this)
        currentNavigator = nullptr;
}

Navigator *Navigator::current() {
    return currentNavigator.data();
}

// The result may be complete before anyone waits, as when no page could be built, and the signal
// would then never come; hence the test of done. The shared pointer keeps the PageResult alive
// during the wait.
QCoro::Task<QVariant> Navigator::awaitResult(std::shared_ptr<PageResult> result) {
    if (!result->done) {
        auto finished = qCoro(result.get(), &PageResult::finished);
        const std::optional<QVariant> value = co_await std::move(finished);
        co_return value.value_or(QVariant());
    }
    co_return result->value;
}

std::shared_ptr<PageResult> Navigator::addPage(RouteSettings settings) {
    auto result = std::make_shared<PageResult>();
    Page *page = m_routeBuilder ? m_routeBuilder(settings) : nullptr;
    if (!page) {
        result->finish(QVariant());
        return result;
    }
    page->placeOn(this);
    m_entries.append({page, result});
    m_stack->addWidget(page);
    showTop();
    return result;
}

QCoro::Task<QVariant> Navigator::push(RouteSettings settings) {
    return awaitResult(addPage(std::move(settings)));
}

QCoro::Task<QVariant> Navigator::pushAndRemoveAll(RouteSettings settings) {
    auto result = addPage(std::move(settings));
    // With A and B open, pushing C gives A, B, C, and index 0 is removed twice, leaving C.
    // showTop() runs again because C was first told while pages still lay below it.
    while (m_entries.size() > 1)
        removeEntry(0, QVariant());
    showTop();
    return awaitResult(result);
}

void Navigator::pop(Page *page, const QVariant &result) {
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).page == page) {
            removeEntry(i, result);
            showTop();
            return;
        }
    }
}

void Navigator::removeEntry(qsizetype index, const QVariant &result) {
    const Entry entry = m_entries.takeAt(index);
    if (entry.page) {
        entry.page->markClosed();
        m_stack->removeWidget(entry.page);
        entry.page->hide();
        entry.page->deleteLater();
    }
    // Comes last, as it can resume the waiting caller at once, which then finds the page already
    // marked closed and off the stack.
    entry.result->finish(result);
}

void Navigator::showTop() {
    Page *page = top();
    if (!page)
        return;
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
    // Runs even if the page was already current, because what lies below it may have changed.
    page->onEnvironmentChanged();
    emit topChanged(page);
}

bool Navigator::canPop(const Page *page) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).page == page)
            return i > 0;
    }
    return false;
}

Page *Navigator::top() const {
    return m_entries.isEmpty() ? nullptr : m_entries.last().page.data();
}

QList<Page *> Navigator::pages() const {
    QList<Page *> list;
    for (const Entry &entry : m_entries)
        list << entry.page.data();
    return list;
}
