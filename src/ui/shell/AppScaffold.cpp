#include "shell/AppScaffold.h"

#include "look/Theme.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The title bar's shadow over the top of the body: grey, half transparent, fading out.
class BarShadow : public QWidget {
public:
    explicit BarShadow(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient shadow(0, 0, 0, height());
        shadow.setColorAt(0, QColor(128, 128, 128, 128));
        shadow.setColorAt(1, QColor(128, 128, 128, 0));
        painter.fillRect(rect(), shadow);
    }
};
} // namespace

AppScaffold::AppScaffold(QWidget *titleBar, QWidget *body, std::array<GenColor, 2> backgroundColors,
                         bool drawerDragEnabled, QWidget *parent)
    : QWidget(parent), bar(titleBar), content(body), colors(backgroundColors),
      dragEnabled(drawerDragEnabled) {
    if (bar)
        bar->setParent(this);
    if (content)
        content->setParent(this);
    place();
}

void AppScaffold::setTitleBar(QWidget *titleBar) {
    if (bar == titleBar)
        return;
    if (bar)
        bar->deleteLater();
    bar = titleBar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    place();
}

void AppScaffold::setDrawer(QWidget *newDrawer) {
    drawer = newDrawer;
    if (drawer) {
        drawer->setParent(this);
        drawer->hide();
    }
}

void AppScaffold::openDrawer() {
    if (!drawer)
        return;
    place();
    drawer->show();
    drawer->raise();
}

void AppScaffold::closeDrawer() {
    if (drawer)
        drawer->hide();
}

bool AppScaffold::isDrawerOpen() const {
    return drawer && drawer->isVisible();
}

void AppScaffold::place() {
    const int barHeight = bar ? bar->sizeHint().height() : 0;
    if (content)
        content->setGeometry(0, barHeight, width(), height() - barHeight);
    if (!shadow)
        shadow = new BarShadow(this);
    shadow->setVisible(bar != nullptr);
    if (bar) {
        bar->setGeometry(0, 0, width(), barHeight);
        shadow->setGeometry(0, barHeight, width(), 6);
        shadow->raise();
        bar->raise();
    }
    if (drawer)
        drawer->setGeometry(0, 0, std::min(304, width()), height());
}

void AppScaffold::resizeEvent(QResizeEvent *) {
    place();
}

void AppScaffold::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Theme::color(colors[0]));
    gradient.setColorAt(1, Theme::color(colors[1]));
    painter.fillRect(rect(), gradient);
}

void AppScaffold::mousePressEvent(QMouseEvent *event) {
    if (isDrawerOpen() && !drawer->geometry().contains(event->position().toPoint())) {
        closeDrawer();
        return;
    }
    dragging = dragEnabled && drawer && event->position().x() < 20;
}

void AppScaffold::mouseMoveEvent(QMouseEvent *event) {
    if (dragging && event->position().x() > 60) {
        dragging = false;
        openDrawer();
    }
}
