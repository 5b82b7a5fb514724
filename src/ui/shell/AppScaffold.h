#pragma once

#include "generator/GenStyle.h"

#include <QWidget>
#include <array>
#include <functional>

// A page frame: the title bar at the top, the body over a vertical gradient, a drawer at the left.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    AppScaffold(QWidget *titleBar, QWidget *body, std::array<GenColor, 2> backgroundColors,
                bool drawerDragEnabled, QWidget *parent = nullptr);

    void setTitleBar(QWidget *titleBar);
    void setDrawer(QWidget *drawer);
    // Whether dragging from the left edge may open the side menu now (its page is the first one:
    // over a pushed page the left edge belongs to going back); always, when none is set.
    void setDragMayOpen(std::function<bool()> mayOpen) { m_dragMayOpen = std::move(mayOpen); }
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    QWidget *titleBar() const { return m_bar; }
    QWidget *body() const { return m_content; }
    std::array<GenColor, 2> backgroundColors() const { return m_colors; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place();
    bool dragMayOpen() const;

    QWidget *m_bar;
    QWidget *m_content;
    QWidget *m_drawer = nullptr;
    QWidget *m_shadow = nullptr;
    QWidget *m_scrim = nullptr;
    std::array<GenColor, 2> m_colors;
    bool m_dragEnabled;
    std::function<bool()> m_dragMayOpen;
    bool m_dragging = false;
};
