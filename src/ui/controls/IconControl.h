#pragma once

#include "controls/DisplayControl.h"

class SymbolButton;

// A clickable icon placed by the text alignment; a click runs the plug-ins and the callback and
// shows their message.
class IconControl : public DisplayControl {
    Q_OBJECT
public:
    explicit IconControl(ControlInputs inputs, QWidget *parent = nullptr);
    SymbolButton *icon() const { return m_icon; }
    QCoro::Task<> validate();

private:
    SymbolButton *m_icon;
};
