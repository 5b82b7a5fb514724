#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// What a control we paint ourselves knows of the mouse, in one place: whether the pointer is over
// it and whether a left press that began on it is held. A left release over the widget after such
// a press is a tap, and a tap within the platform's double-click interval of the one before is a
// double tap; a release elsewhere is nothing. It watches the widget's mouse events, those its
// children hand on included (a text on a card ignores its release, and the card takes it), takes
// every press and release, and repaints the widget when what it shows changes. Keys and the
// screen reader's press stay with the control.
class PressState : public QObject {
    Q_OBJECT
public:
    explicit PressState(QWidget *widget);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    // A disabled control is not lit by the pointer and turns no press into a tap; its presses and
    // releases are still taken, so that they do not reach what holds it.
    void setEnabled(bool enabled) { m_enabled = enabled; }

signals:
    // A press and release over the widget; `doubleTap` when it follows the previous tap within
    // the platform's double-click interval.
    void tapped(bool doubleTap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(bool hovered, bool pressed);

    QWidget *m_widget;
    bool m_enabled = true;
    bool m_hovered = false;
    bool m_pressed = false;
    QElapsedTimer m_lastTap;
};
