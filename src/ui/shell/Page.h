#pragma once

#include "generator/GenArguments.h"
#include "generator/GenControl.h"

#include <QWidget>
#include <memory>

class AppScaffold;
class PageStack;
class TitleBar;

// What the window's keys ask of the page on top: Escape, Ctrl+S, Ctrl+F or "/", F5.
enum class PageKey { back, save, search, refresh };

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
    // The stack that holds this page; null before it is pushed.
    PageStack *stack() const { return m_stack; }
    // No page lies below this one.
    bool isFirstPage() const;

    // The stack calls these.
    void placeOn(PageStack *stack) { m_stack = stack; }
    void markClosed() { m_closed = true; }
    // First display, and every later change of the page's place on the stack.
    virtual void onEnvironmentChanged() {}
    // A key of the window for this page; false when the page has nothing to do with it. Escape
    // closes an open side menu, else does what the back arrow does; Ctrl+S what the save action does.
    virtual bool onKey(PageKey key);
    virtual AppScaffold *scaffold() const { return nullptr; }
    virtual TitleBar *titleBar() const { return nullptr; }

private:
    RouteSettings m_routeSettings;
    bool m_closed = false;
    // The stack is this page's parent widget, so it outlives the page.
    PageStack *m_stack = nullptr;
    ScreenContext m_pageHost;
};
