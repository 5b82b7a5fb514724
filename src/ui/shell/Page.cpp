#include "shell/Page.h"

#include "shell/AppScaffold.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "shell/TitleBar.h"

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

bool Page::onKey(PageKey key) {
    AppScaffold *frame = scaffold();
    const TitleBar *bar = titleBar();
    switch (key) {
    case PageKey::back:
        if (frame && frame->isDrawerOpen()) {
            frame->closeDrawer();
            return true;
        }
        if (bar && bar->inputs().canPop && bar->inputs().onBack) {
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
