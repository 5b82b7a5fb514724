#pragma once

#include "controls/ControlInputs.h"

#include <QWidget>

class AppText;

// A percentage as a blue fill in a rounded white bar with the rounded value as caption, under an
// optional grey label.
class ProgressBarControl : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBarControl(const ControlInputs &inputs, QWidget *parent = nullptr);

    // The value as a percentage from 0 to 100: numbers as they are, text read as a decimal
    // number, anything else (and unreadable text) 0.
    static double percentage(const QVariant &value);
    // The clamped value rounded half away from zero, followed by "%".
    static QString caption(double percentage);
    // The fill's width: the screen width × value / 100 × widthPercentage / 100.
    static double fillWidth(double screenWidth, double percentage, double widthPercentage);

    double value() const { return m_percentage; }
    QString captionText() const { return caption(m_percentage); }
    // The bar itself (without the label).
    QWidget *bar() const { return m_bar; }

private:
    double m_percentage;
    QWidget *m_bar;
};
