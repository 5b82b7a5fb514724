#pragma once

#include "generator/BrandColors.h"
#include "generator/GenEnums.h"
#include "generator/GenStyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

// The one transient message of the program, over the current screen. It lets every click through.
class Toast {
public:
    static void show(const QString &message, GenColor backgroundColor = BrandColors::signalBlue,
                     ToastPosition position = ToastPosition::top);
    static void hide();
    // The stack of pages the toasts show over, the last one built while several live; none is
    // shown while it is gone.
    static void showOver(QWidget *screen);
    // 2 seconds up to two words, then one more second per started group of three words.
    static int calculateDuration(const QString &message);

    // What is on screen now, for the tests: null when no toast is shown.
    static QWidget *currentView();
    static int currentDurationMs();
};

// The toast's view: the message on a rounded box of the background colour.
class ToastView : public QWidget {
    Q_OBJECT
public:
    ToastView(const QString &message, GenColor background, ToastPosition position, QWidget *overlay);

    QString message() const { return m_text; }
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_text;
    QColor m_background;
    ToastPosition m_position;
};
