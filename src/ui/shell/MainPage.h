#pragma once

#include "shell/AppStart.h"

#include <QWidget>
#include <memory>

class Navigator;
class Page;
struct RouteSettings;

// The application frame: the window that owns the navigation stack and turns route names into pages.
class MainPage : public QWidget {
    Q_OBJECT
public:
    explicit MainPage(const InitAppData &data, QWidget *parent = nullptr);
    ~MainPage() override;

    Navigator *navigator() const { return m_stack; }
    // The route table: "/login", "/", "/gen_form", "/gen_list", "/gen_menu".
    static Page *generateRoute(const RouteSettings &settings);

private:
    // Escape, Ctrl+S, Ctrl+F or "/", F5: for the page on top.
    void addPageKeys();

    Navigator *m_stack;
    std::shared_ptr<class AppNavigator> m_navigatorKey;
};
