#include "shell/PageHost.h"

#include "shell/MessageDialog.h"
#include "shell/Navigator.h"
#include "shell/Page.h"
#include "shell/Toast.h"

#include <QDesktopServices>

PageHost::PageHost(Page *hostPage) : page(hostPage) {}

bool PageHost::isShown() const {
    return page && !page->isClosed();
}

void PageHost::toast(const QString &message) {
    Toast::show(message);
}

QCoro::Task<QVariant> PageHost::push(QString route, RouteArguments arguments) {
    Navigator *navigator = isShown() ? page->navigator() : nullptr;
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
        MessageDialog::showMessage(page, message);
}

void PageHost::showQuestion(const QString &message, std::function<void()> onConfirmed) {
    if (isShown())
        MessageDialog::showQuestion(page, message, std::move(onConfirmed));
}

void PageHost::openLink(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

void PageHost::close(const QVariant &result) {
    if (!isShown())
        return;
    if (Navigator *navigator = page->navigator())
        navigator->pop(page, result);
}
