#pragma once

#include "controls/FormState.h"
#include "generator/GenControl.h"
#include "look/AccessibleControl.h"
#include "look/GradientBox.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class PressState;
class QTimer;

// An asynchronous tap handler. Build it from a plain lambda that calls a coroutine function with
// its values as parameters, so that nothing the coroutine needs lives in the lambda object.
using TapHandler = std::function<QCoro::Task<>()>;

// A task that is complete at once: lets a synchronous action stand where a TapHandler is expected.
QCoro::Task<> readyTask();

// The full button: a rounded gradient box that changes colour on hover, press, focus and selection.
class Button : public QWidget, public FormField, public AccessibleControl {
    Q_OBJECT
public:
    enum class Type { main, other };

    Button(Type kind, const QString &name, const QString &text, QWidget *parent = nullptr);
    ~Button() override;

    void setTapHandler(TapHandler handler) { m_onTap = std::move(handler); }
    void setClickHandler(std::function<void()> handler);
    void setButtonEnabled(bool enabled);
    void setVisibleFlag(bool visible) { m_visibleFlag = visible; }
    void setSmall(bool small);
    void setValue(ButtonValue value);
    void setShowLoading(bool show) { m_showLoading = show; }
    void setStyles(std::optional<ButtonStyles> styles);
    void setIcon(std::optional<GenIcon> icon);
    void setTextAlign(GenTextAlign align) { m_textAlign = align; }
    void setCompactCaption(bool compact);
    void setFontSize(std::optional<double> size);
    void setPadding(std::optional<QMargins> padding);
    void setFormState(FormState *state);
    // Pressed from elsewhere (Enter in a field of the form): runs as a click does.
    void press() {
        if (m_enabled)
            activate(true);
    }

    QString name() const { return m_buttonName; }
    QString text() const { return m_caption; }
    // The caption as it is drawn at the button's present size.
    QString shownCaption() const;
    bool isButtonEnabled() const { return m_enabled; }
    bool isLoading() const { return m_loading; }
    // A button that shows loading runs its handler once at a time, however it was started.
    bool isRunning() const { return m_running; }
    bool isHovered() const;
    // Held down by the mouse; a press on a running button does not show.
    bool isPressed() const;
    bool isFocusedFlag() const { return m_focused; }
    ButtonValue value() const { return m_buttonValue; }

    // The colour rules, exposed for the look's tests.
    const ButtonStyles &effectiveStyles() const;
    ColorPair getColors() const;
    ColorPair getColorsBack() const;
    TextType getTextType() const;
    QColor getTextColor() const;
    QMargins getContentPadding() const;

    QString formFieldName() const override { return m_buttonName; }
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    QVariant formFieldValue() const override { return QVariant::fromValue(m_buttonValue); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return m_caption; }
    void accessiblePress() override { press(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void activate(bool withSpinner);
    static QCoro::Task<> runTap(QPointer<Button> self, TapHandler handler, bool once, bool withSpinner);
    QMargins shadowMargins() const;
    QFont captionFont() const;

    Type m_kind;
    QString m_buttonName;
    QString m_caption;
    TapHandler m_onTap;
    bool m_enabled = true;
    bool m_visibleFlag = true;
    bool m_small = false;
    bool m_showLoading = false;
    bool m_compactCaption = false;
    std::optional<ButtonStyles> m_styles;
    std::optional<GenIcon> m_icon;
    std::optional<double> m_fontSize;
    std::optional<QMargins> m_padding;
    GenTextAlign m_textAlign = GenTextAlign::center;
    ButtonValue m_buttonValue;
    QPointer<FormState> m_formState;

    PressState *m_press;
    bool m_loading = false; // the spinner is shown
    bool m_running = false; // a run that must end before another starts
    bool m_focused = false;
    int m_spinnerAngle = 0;
    QTimer *m_spinnerTimer = nullptr;
};
