#pragma once

#include "forms/GenArguments.h"
#include "forms/GenControl.h"

#include <QWidget>
#include <memory>

class Navigator;
class PageHost;

// One screen on the navigation stack. A page keeps the settings it was pushed with and hands out
// the UiHost through which definitions and form actions reach it.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(RouteSettings settings, QWidget *parent = nullptr);
    ~Page() override;

    const RouteSettings &settings() const { return m_routeSettings; }
    bool isClosed() const { return m_closed; }
    // The host of this page; it answers isShown() false once the page is closed.
    ScreenContext host();
    Navigator *navigator() const;

    // The navigator calls these.
    void markClosed() { m_closed = true; }
    // First display, and every later change of the page's place on the stack.
    virtual void onEnvironmentChanged() {}

private:
    RouteSettings m_routeSettings;
    bool m_closed = false;
    std::shared_ptr<PageHost> m_pageHost;
};
