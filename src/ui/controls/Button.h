#pragma once

#include "form/FormState.h"
#include "forms/GenControl.h"
#include "look/GradientBox.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

// An asynchronous tap handler. Build it from a plain lambda that calls a coroutine function with
// its values as parameters, so that nothing the coroutine needs lives in the lambda object.
using TapHandler = std::function<QCoro::Task<>()>;

// A task that is complete at once: lets a synchronous action stand where a TapHandler is expected.
QCoro::Task<> readyTask();

// The full button: a rounded gradient box that changes colour on hover, press, focus and selection.
class Button : public QWidget, public FormField {
    Q_OBJECT
public:
    enum class Type { main, other };

    Button(Type kind, const QString &name, const QString &text, QWidget *parent = nullptr);
    ~Button() override;

    void setTapHandler(TapHandler handler) { onTap = std::move(handler); }
    void setClickHandler(std::function<void()> handler);
    void setButtonEnabled(bool enabled);
    void setVisibleFlag(bool visible) { visibleFlag = visible; }
    void setSmall(bool small);
    void setValue(ButtonValue value);
    void setShowLoading(bool show) { showLoading = show; }
    void setStyles(std::optional<ButtonStyles> styles);
    void setIcon(std::optional<GenIcon> icon);
    void setTextAlign(GenTextAlign align) { textAlign = align; }
    void setCompactCaption(bool compact);
    void setFontSize(std::optional<double> size);
    void setPadding(std::optional<QMargins> padding);
    void setFormState(FormState *state);

    QString name() const { return buttonName; }
    QString text() const { return caption; }
    bool isButtonEnabled() const { return enabled; }
    bool isLoading() const { return loading; }
    bool isHovered() const { return hovered; }
    bool isPressed() const { return pressed; }
    bool isFocusedFlag() const { return focused; }
    ButtonValue value() const { return buttonValue; }

    // The colour rules, exposed for the look's tests.
    const ButtonStyles &effectiveStyles() const;
    ColorPair getColors() const;
    ColorPair getColorsBack() const;
    TextType getTextType() const;
    QColor getTextColor() const;
    QMargins getContentPadding() const;

    QString formFieldName() const override { return buttonName; }
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    QVariant formFieldValue() const override { return QVariant::fromValue(buttonValue); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static QCoro::Task<> runTap(QPointer<Button> self, TapHandler handler, bool withLoading);
    QMargins shadowMargins() const;
    QFont captionFont() const;

    Type kind;
    QString buttonName;
    QString caption;
    TapHandler onTap;
    bool enabled = true;
    bool visibleFlag = true;
    bool small = false;
    bool showLoading = false;
    bool compactCaption = false;
    std::optional<ButtonStyles> styles;
    std::optional<GenIcon> icon;
    std::optional<double> fontSize;
    std::optional<QMargins> padding;
    GenTextAlign textAlign = GenTextAlign::center;
    ButtonValue buttonValue;
    QPointer<FormState> formState;

    bool hovered = false;
    bool pressed = false;
    bool loading = false;
    bool focused = false;
    int spinnerAngle = 0;
    QTimer *spinnerTimer = nullptr;
};
