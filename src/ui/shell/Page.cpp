#include "shell/Page.h"

#include "shell/Navigator.h"
#include "shell/PageHost.h"

Page::Page(RouteSettings settings, QWidget *parent) : QWidget(parent), m_routeSettings(std::move(settings)) {}

Page::~Page() = default;

ScreenContext Page::host() {
    if (!m_pageHost)
        m_pageHost = std::make_shared<PageHost>(this);
    return m_pageHost;
}

Navigator *Page::navigator() const {
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    }
    return nullptr;
}
