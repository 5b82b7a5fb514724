#pragma once

#include <QWidget>

class QVariantAnimation;
class SynchronizationIndicator;

// The indicator of the title bar: the synchronization icon, turning while an import or export
// runs, a cloud with an arrow while edits wait for export (their count in the tooltip), or a
// warning icon coloured by the highest log level not seen. It learns all from the store's change
// notifications; a click opens the synchronization list or the log list. While the cloud refuses
// the session it shows a padlock instead, whatever the screen, and a click asks for the password.
class SynchronizationStatusWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool hideSynchronization = false; // on the synchronization screen
        bool hideWarning = false;         // on the log screen
    };

    explicit SynchronizationStatusWidget(Options options, QWidget *parent = nullptr);

    enum class Shown { nothing, synchronization, warning, signIn };
    Shown shown() const;
    bool isRunning() const { return m_running; }
    int warningLevel() const { return m_level; }
    // Records marked for export in the local store, as last counted.
    qint64 waitingEdits() const { return m_waiting; }
    qint64 conflicts() const { return m_conflicts; }
    bool isTurning() const;
    QColor warningColor() const;
    // The list the icon opens: "Synchronization" or "AdminLog".
    QString target() const;

    static constexpr int kSize = 28;
    QSize sizeHint() const override { return {kSize + 8, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setRunning(bool running);
    void setLevel(int level);
    void refresh();
    void countWaiting();

    Options m_options;
    SynchronizationIndicator *m_indicator;
    bool m_running = false;
    int m_level = -1;
    qint64 m_waiting = 0;
    qint64 m_conflicts = 0; // records waiting for a choice: shown as a warning
    double m_angle = 0;
    QVariantAnimation *m_rotation;
};
