#pragma once

#include "forms/GenStyle.h"

#include <QWidget>
#include <array>

// A page frame: the title bar at the top, the body over a vertical gradient, a drawer at the left.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    AppScaffold(QWidget *titleBar, QWidget *body, std::array<GenColor, 2> backgroundColors,
                bool drawerDragEnabled, QWidget *parent = nullptr);

    void setTitleBar(QWidget *titleBar);
    void setDrawer(QWidget *drawer);
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    QWidget *titleBar() const { return bar; }
    QWidget *body() const { return content; }
    std::array<GenColor, 2> backgroundColors() const { return colors; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place();

    QWidget *bar;
    QWidget *content;
    QWidget *drawer = nullptr;
    QWidget *shadow = nullptr;
    std::array<GenColor, 2> colors;
    bool dragEnabled;
    bool dragging = false;
};
