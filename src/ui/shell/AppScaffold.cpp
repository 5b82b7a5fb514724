/*
 * Stacks a page by hand instead of with a layout, because the shadow, backdrop and drawer overlap
 * the body. place() sets every geometry and the stacking order, and runs after construction, on
 * resize, on a new title bar and before the drawer opens. The drawer opens by call or by a drag
 * from the left edge, and closes by call or by a press outside it. The bar, the body and the
 * drawer become children of the frame.
 */
#include "shell/AppScaffold.h"

#include "look/Theme.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

namespace {
// The title bar's shadow over the top of the body: grey, half transparent, fading out.
class BarShadow : public QWidget {
public:
    // The strip lies over the top of the body, so mouse events have to pass through to the
    // controls below.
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
// The dimmed page behind an open drawer; a press on it closes the drawer.
class Scrim : public QWidget {
public:
    Scrim(QWidget *parent, std::function<void()> onPress) : QWidget(parent), m_onPress(std::move(onPress)) {
        setObjectName(QStringLiteral("scrim"));
        // Hidden from the start, so that showing the page does not show the backdrop as well.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
    }
    void mousePressEvent(QMouseEvent *) override { m_onPress(); }

private:
    std::function<void()> m_onPress;
};
} // namespace

AppScaffold::AppScaffold(QWidget *titleBar, QWidget *body, std::array<GenColor, 2> backgroundColors,
                         bool drawerDragEnabled, QWidget *parent)
    : QWidget(parent), m_bar(titleBar), m_content(body), m_colors(backgroundColors),
      m_dragEnabled(drawerDragEnabled) {
    if (m_bar)
        m_bar->setParent(this);
    if (m_content)
        m_content->setParent(this);
    place();
}

void AppScaffold::setTitleBar(QWidget *titleBar) {
    // Setting the same bar again must stop here, or the bar in use would be deleted.
    if (m_bar == titleBar)
        return;
    // Deletion waits for the event loop, so a bar may be replaced from within one of its own
    // handlers.
    if (m_bar)
        m_bar->deleteLater();
    m_bar = titleBar;
    if (m_bar) {
        m_bar->setParent(this);
        // setParent hides a widget, so the new bar has to be shown explicitly.
        m_bar->show();
    }
    place();
}

void AppScaffold::setDrawer(QWidget *newDrawer) {
    m_drawer = newDrawer;
    if (m_drawer) {
        m_drawer->setParent(this);
        // An explicit hide keeps the drawer closed when the page is shown, and makes isDrawerOpen
        // answer false.
        m_drawer->hide();
    }
}

void AppScaffold::openDrawer() {
    if (!m_drawer)
        return;
    // The backdrop is created at the first opening and reused after that.
    if (!m_scrim)
        m_scrim = new Scrim(this, [this] { closeDrawer(); });
    // Gives a new backdrop its size before it appears. The drawer may still count as closed here,
    // so place() may not raise it; the raises below set the order, backdrop first and drawer on
    // top.
    place();
    m_scrim->show();
    m_scrim->raise();
    m_drawer->show();
    m_drawer->raise();
}

void AppScaffold::closeDrawer() {
    if (m_drawer)
        m_drawer->hide();
    if (m_scrim)
        m_scrim->hide();
}

bool AppScaffold::isDrawerOpen() const {
    // Open also while the page itself is not on screen (being built, or under another page).
    return m_drawer && m_drawer->isVisibleTo(this);
}

void AppScaffold::place() {
    // Without a bar the height is 0 and the body fills the whole frame.
    const int barHeight = m_bar ? m_bar->sizeHint().height() : 0;
    if (m_content)
        m_content->setGeometry(0, barHeight, width(), height() - barHeight);
    if (!m_shadow)
        m_shadow = new BarShadow(this);
    m_shadow->setVisible(m_bar != nullptr);
    if (m_bar) {
        m_bar->setGeometry(0, 0, width(), barHeight);
        m_shadow->setGeometry(0, barHeight, width(), 6);
        // The order matters: the shadow goes above the body, then the bar above the shadow.
        m_shadow->raise();
        m_bar->raise();
    }
    if (m_scrim)
        m_scrim->setGeometry(rect());
    // The drawer is 304 wide, or as wide as the frame when that is narrower.
    if (m_drawer)
        m_drawer->setGeometry(0, 0, std::min(304, width()), height());
    // An open drawer and its dimmed backdrop cover the title bar too, also after a new title bar.
    if (isDrawerOpen()) {
        if (m_scrim)
            m_scrim->raise();
        m_drawer->raise();
    }
}

void AppScaffold::resizeEvent(QResizeEvent *) {
    place();
}

void AppScaffold::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Theme::color(m_colors[0]));
    gradient.setColorAt(1, Theme::color(m_colors[1]));
    painter.fillRect(rect(), gradient);
}

void AppScaffold::mousePressEvent(QMouseEvent *event) {
    if (isDrawerOpen() && !m_drawer->geometry().contains(event->position().toPoint())) {
        closeDrawer();
        return;
    }
    // Permission is asked once, at the press: one at x 10 may start a drag, one at x 20 may not.
    // Each press that gets here sets the flag anew, so an unfinished drag does not carry over.
    m_dragging = dragMayOpen() && event->position().x() < 20;
}

bool AppScaffold::dragMayOpen() const {
    if (!m_dragEnabled || !m_drawer)
        return false;
    return !m_dragMayOpen || m_dragMayOpen();
}

void AppScaffold::mouseMoveEvent(QMouseEvent *event) {
    // A drag has to pass x 60 to open the drawer. The flag is cleared first, so later moves of the
    // same drag do not open it again.
    if (m_dragging && event->position().x() > 60) {
        m_dragging = false;
        openDrawer();
    }
}
