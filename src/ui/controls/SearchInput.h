#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class PressState;
class QLineEdit;
class SymbolButton;

// The search box of a list: a gradient frame around a white field with the hint in italics and,
// at its end, a cancel symbol while there is text (a search symbol otherwise). The change
// callback runs 200 ms after the last key, once. A click on the frame puts the cursor in the field.
class SearchInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 200;

    SearchInput(const QString &hint, const QString &initialText, QWidget *parent = nullptr);

    void setOnChanged(std::function<void(const QString &)> handler) { m_onChanged = std::move(handler); }
    void setOnClear(std::function<void()> handler) { m_onClear = std::move(handler); }
    // A list's search box takes the keyboard focus when it is shown; one inside a form leaves it
    // to the form.
    void setFocusWhenShown(bool take) { m_focusWhenShown = take; }
    QString text() const;
    QLineEdit *editor() const { return m_editor; }
    SymbolButton *suffix() const { return m_suffix; }
    bool isDebouncing() const { return m_debounce.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void edited();
    void clear();

    QLineEdit *m_editor;
    SymbolButton *m_suffix;
    QTimer m_debounce;
    std::function<void(const QString &)> m_onChanged;
    std::function<void()> m_onClear;
    PressState *m_press;
    bool m_focusWhenShown = true;
    bool m_focusAsked = false;
};
