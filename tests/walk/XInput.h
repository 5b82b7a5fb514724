#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;
struct _XDisplay;

// A person's mouse and keyboard on a real X server (Xvfb), through the XTest extension: the
// events travel X server → xcb → Qt exactly as a user's do. Each call returns once Qt has
// received the last release it caused.
class XInput : public QObject {
    Q_OBJECT
public:
    XInput();
    ~XInput() override;

    // The display of $DISPLAY with the XTest extension; false when there is none.
    bool isOpen() const { return m_display != nullptr; }

    // Moves the pointer over the widget at `at` (its middle when absent) and clicks; false when
    // the widget is not shown.
    bool click(QWidget *widget, std::optional<QPoint> at = std::nullopt);
    // Types the text, with Shift where the keyboard needs it.
    void type(const QString &text);
    // One key by its X name ("Return", "Escape", "F5", "s"), with Control held when asked.
    void key(const char *name, bool control = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void waitForReleases(int count);

    _XDisplay *m_display = nullptr;
    int m_releases = 0;
};
