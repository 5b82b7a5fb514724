#pragma once

#include "base/DateTime.h"
#include "controls/ControlView.h"

class BorderDecorator;
class QComboBox;

// A dropdown over the control's fixed items, in the shared framed cell. Letters and digits typed
// while it has the focus pick the first item whose text starts with them; the same key again
// within a second moves on to the next such item.
class ItemsDropDown : public ControlView {
    Q_OBJECT
public:
    explicit ItemsDropDown(ControlInputs inputs, QWidget *parent = nullptr);

    // "code", "name" or "code - name".
    static QString getTextForDropdownItem(GenDropdownDisplay display, const QString &code,
                                          const QString &name);

    QComboBox *box() const { return m_box; }
    BorderDecorator *decorator() const { return m_frame; }
    QString currentCode() const { return m_selection; }
    // The text the closed control shows.
    QString shownText() const;

    // Type-ahead with one character; true when an item was picked.
    bool selectItemStartingWith(QChar character);
    // The user picked the item with this code.
    void onChange(const QString &code);
    // The outcome of saving: required rule, plug-ins and the callback.
    QCoro::Task<> setError();

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool showError) override;
    void saveField() override;
    QVariant formFieldValue() const override { return m_selection; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showState() override;

private:
    static QCoro::Task<> runChange(QPointer<ItemsDropDown> self);
    static QCoro::Task<> runSetError(QPointer<ItemsDropDown> self);
    ErrorState requiredState() const;
    void select(const QString &code);

    BorderDecorator *m_frame = nullptr;
    QComboBox *m_box = nullptr;
    QString m_selection;
    QChar m_lastTypeAhead;
    DateTime m_lastTypeAheadTime;
};
