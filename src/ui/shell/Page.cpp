/*
 * Gives definitions and form actions a handle on one page, and gives the page its default answers
 * to the window's keys. The page makes its host on first demand and shares ownership of it, while
 * the host holds the page only through a QPointer, so a host that outlives its page finds null
 * there. Requests that need the page test isShown() first and then go to the page's stack or to a
 * MessageDialog; toasts and links go out without that test.
 */
#include "shell/Page.h"

#include "generator/UiHost.h"
#include "shell/AppScaffold.h"
#include "shell/MessageDialog.h"
#include "shell/PageStack.h"
#include "shell/TitleBar.h"
#include "shell/Toast.h"

#include <QDesktopServices>
#include <QPointer>

namespace {
// The UiHost of one page: what definitions and form actions may ask of the screen they run for.
class PageHost : public UiHost {
public:
    explicit PageHost(Page *page);

    bool isShown() const override;
    void toast(const QString &message) override;
    QCoro::Task<QVariant> push(QString route, RouteArguments arguments) override;
    void showMessage(const QString &message) override;
    void showQuestion(const QString &message, std::function<void()> onConfirmed) override;
    void openLink(const QUrl &url) override;
    void close(const QVariant &result) override;

private:
    QPointer<Page> m_page;
};

PageHost::PageHost(Page *hostPage) : m_page(hostPage) {}

bool PageHost::isShown() const {
    return m_page && !m_page->isClosed();
}

void PageHost::toast(const QString &message) {
    Toast::show(message);
}

QCoro::Task<QVariant> PageHost::push(QString route, RouteArguments arguments) {
    // Without a shown page on a stack the caller gets an invalid QVariant at once. After the wait
    // only the local result is used, because the page may have been closed or deleted meanwhile.
    PageStack *stack = isShown() ? m_page->stack() : nullptr;
    if (!stack) {
        co_return QVariant();
    }
    RouteSettings settings;
    settings.name = std::move(route);
    settings.arguments = std::move(arguments);
    auto pushed = stack->push(std::move(settings));
    const QVariant result = co_await pushed;
    co_return result;
}

void PageHost::showMessage(const QString &message) {
    if (isShown())
        MessageDialog::showMessage(m_page, message);
}

void PageHost::showQuestion(const QString &message, std::function<void()> onConfirmed) {
    if (isShown())
        MessageDialog::showQuestion(m_page, message, std::move(onConfirmed));
}

void PageHost::openLink(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

void PageHost::close(const QVariant &result) {
    if (!isShown())
        return;
    if (PageStack *stack = m_page->stack())
        stack->pop(m_page, result);
}
} // namespace

Page::Page(RouteSettings settings, QWidget *parent) : QWidget(parent), m_routeSettings(std::move(settings)) {}

Page::~Page() = default;

ScreenContext Page::host() {
    if (!m_pageHost)
        m_pageHost = std::make_shared<PageHost>(this);
    return m_pageHost;
}

bool Page::isFirstPage() const {
    // A page that is on no stack counts as first too.
    return !(m_stack && m_stack->canPop(this));
}

bool Page::onKey(PageKey key) {
    AppScaffold *frame = scaffold();
    const TitleBar *bar = titleBar();
    switch (key) {
    case PageKey::back:
        // The open drawer takes the key before the back arrow does: on a page that can pop, one
        // Escape closes the drawer and a second one goes back.
        if (frame && frame->isDrawerOpen()) {
            frame->closeDrawer();
            return true;
        }
        if (bar && bar->inputs().canPop && bar->inputs().onBack) {
            // The callback may close this page, so nothing of the page is touched after it.
            bar->inputs().onBack();
            return true;
        }
        return false;
    case PageKey::save:
        if (bar && bar->inputs().onSave) {
            bar->inputs().onSave();
            return true;
        }
        return false;
    case PageKey::search:
    case PageKey::refresh:
        return false;
    }
    return false;
}
