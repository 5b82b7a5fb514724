/*
 * Turns the raw mouse events of one widget into hover and press flags and a tap signal. The event
 * filter passes changes through setState, which repaints only when a flag really changes; a left
 * press arms the tap and a left release inside the widget fires it.
 */
#include "controls/PressState.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

PressState::PressState(QWidget *widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
}

void PressState::setState(bool hovered, bool pressed) {
    if (hovered == m_hovered && pressed == m_pressed)
        return;
    m_hovered = hovered;
    m_pressed = pressed;
    m_widget->update();
}

bool PressState::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        if (m_enabled)
            setState(true, m_pressed);
        return false;
    case QEvent::Leave:
        // Leaving drops a held press as well, so a release that follows is no tap.
        setState(false, false);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click
        if (m_enabled && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setState(m_hovered, true);
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (!m_enabled || release->button() != Qt::LeftButton)
            return true;
        // Read before setState clears it, as the tap test below needs the state from the press.
        const bool wasPressed = m_pressed;
        setState(m_hovered, false);
        if (!wasPressed || !m_widget->rect().contains(release->position().toPoint()))
            return true;
        // Each tap restarts the timer, so with an interval of 400 ms taps at 0, 300 and 600 ms
        // report false, true, true.
        const bool doubleTap =
            m_lastTap.isValid() &&
            m_lastTap.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
        m_lastTap.start();
        // The tap may close the page and delete the widget and this with it: nothing after it.
        emit tapped(doubleTap);
        return true;
    }
    default:
        return false;
    }
}
