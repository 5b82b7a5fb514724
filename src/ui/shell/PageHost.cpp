/*
 * Carries out the requests of definitions and form actions for one page, as long as that page
 * exists and is not closed. Pushing and closing go through the page's navigator, message boxes
 * take the page as their first argument, and toasts and links work without it.
 */
#include "shell/PageHost.h"

#include "shell/MessageDialog.h"
#include "shell/Navigator.h"
#include "shell/Page.h"
#include "shell/Toast.h"

#include <QDesktopServices>

PageHost::PageHost(Page *hostPage) : m_page(hostPage) {}

bool PageHost::isShown() const {
    return m_page && !m_page->isClosed();
}

void PageHost::toast(const QString &message) {
    Toast::show(message);
}

QCoro::Task<QVariant> PageHost::push(QString route, RouteArguments arguments) {
    // A closed page or one without a navigator gives an invalid QVariant, the same answer as a
    // page closed with no result.
    Navigator *navigator = isShown() ? m_page->navigator() : nullptr;
    if (!navigator) {
        co_return QVariant();
    }
    RouteSettings settings;
    settings.name = std::move(route);
    settings.arguments = std::move(arguments);
    auto pushed = navigator->push(std::move(settings));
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
    if (Navigator *navigator = m_page->navigator())
        navigator->pop(m_page, result);
}
