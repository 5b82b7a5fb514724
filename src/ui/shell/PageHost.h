#pragma once

#include "generator/UiHost.h"

#include <QPointer>

class Page;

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
