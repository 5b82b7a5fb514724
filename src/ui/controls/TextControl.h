#pragma once

#include "controls/DisplayControl.h"

class AppText;

// A text of the form; with a validate callback it reacts to clicks and shows the answer.
class TextControl : public DisplayControl {
    Q_OBJECT
public:
    explicit TextControl(ControlInputs inputs, QWidget *parent = nullptr);
    AppText *text() const { return m_text; }
    QCoro::Task<> validate();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppText *m_text;
};
