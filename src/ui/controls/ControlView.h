#pragma once

#include "controls/ControlInputs.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class BorderDecorator;

// The base of a control view that is also a field of the form: it registers with the form state
// under the control's field name, holds the error state that its label shows, and runs the one
// validation pipeline of the input controls.
class ControlView : public QWidget, public FormField {
    Q_OBJECT
public:
    struct ErrorState {
        bool hasError = false;
        QString text;
        friend bool operator==(const ErrorState &, const ErrorState &) = default;
    };

    ~ControlView() override;

    const ControlInputs &inputs() const { return m_inputs; }
    GenControl &control() const { return *m_inputs.control; }
    bool hasError() const { return m_error.hasError; }
    QString errorText() const { return m_error.text; }
    // The label a framed view shows: the control's label, then ": " and the error text while in error.
    QString getLabel() const;
    ErrorState errorState() const { return m_error; }
    // Puts back the error state of the view this one replaces in a rebuild.
    void restoreErrorState(const ErrorState &state);
    // The widget that takes the keyboard focus for the control; null when it takes none.
    virtual QWidget *focusTarget() const = 0;
    // The view is about to be replaced: focus changes no longer validate it.
    void retire() { m_retired = true; }
    bool isRetired() const { return m_retired; }

    QString formFieldName() const override { return m_inputs.control->fieldName; }

protected:
    ControlView(ControlInputs inputs, QWidget *parent);

    // Called once the subclass has built its widgets.
    void registerField();
    // Puts `content` in the framed cell that fills the view. A hidden control keeps a 1×0 place in
    // the column, without a frame: it still takes part in the form.
    BorderDecorator *addFrame(QWidget *content);
    void setErrorState(ErrorState state);
    // Redraws label, frame and caption from the error state.
    virtual void showState() = 0;

    // How a registered "before" plug-in combines with the control's own validation.
    enum class BeforePlugin {
        decides,            // its answer is the outcome; nothing else runs
        decidesUnlessEmpty, // a non-empty answer is the outcome; otherwise the callback runs
        runsFirst,          // it runs, then the callback and the "after" plug-in
    };
    struct ValidationSteps {
        bool usePlugins = true;
        BeforePlugin before = BeforePlugin::decides;
    };
    // The message of the answers once their commands have gone to the page.
    struct Validation {
        QString message;
        bool answered = false; // a plug-in or the callback gave an answer
        bool callbackAnswered = false;
    };
    // plug-in before → validate → plug-in after, each answer's commands handed to the page (the
    // last answer's message wins); nothing when the view is gone after a wait.
    static QCoro::Task<std::optional<Validation>> runValidation(QPointer<ControlView> self,
                                                                ValidationSteps steps);
    // A task of this view started from an event: failures are logged and shown, never lost.
    template <class T> void startTask(QCoro::Task<T> task);

private:
    ControlInputs m_inputs;
    ErrorState m_error;
    bool m_registered = false;
    bool m_retired = false;
};

#include "generator/UiTask.h"

template <class T> void ControlView::startTask(QCoro::Task<T> task) {
    UiTask::start(m_inputs.screen, std::move(task));
}
