#pragma once

#include "controls/ControlView.h"
#include "look/AccessibleControl.h"

class AppText;
class BorderDecorator;

// A dropdown over the records of another definition: shows the chosen record's display text, and
// a tap (or Space, Enter) opens that definition's list to pick another; the value is the id.
class LinkedRecordDropDown : public ControlView, public AccessibleControl {
    Q_OBJECT
public:
    explicit LinkedRecordDropDown(ControlInputs inputs, QWidget *parent = nullptr);

    QString displayText() const;
    BorderDecorator *decorator() const { return m_frame; }
    // Opens the list as a picker and takes the chosen record.
    QCoro::Task<> goToCards();

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    QVariant formFieldValue() const override { return control().value; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleText() const override { return control().label; }
    QString accessibleValue() const override { return displayText(); }
    void accessiblePress() override { tapped(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showState() override;

private:
    static QCoro::Task<> runGoToCards(QPointer<LinkedRecordDropDown> self);
    static QCoro::Task<> fetchDisplay(QPointer<LinkedRecordDropDown> self);
    void tapped();

    BorderDecorator *m_frame = nullptr;
    AppText *m_text = nullptr;
};
