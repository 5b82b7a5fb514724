#pragma once

#include "controls/FormState.h"
#include "generator/GenCommand.h"
#include "generator/GenListForm.h"
#include "shell/Page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <optional>

class AppScaffold;
class Button;
class ControlsColumn;
class TitleBar;
class QScrollArea;
class QVBoxLayout;
struct GenProperty;

// The generic form screen behind "/gen_form": the definition's controls laid out under a title bar;
// reacts to the commands its controls report.
class GenFormPage : public Page {
    Q_OBJECT
public:
    explicit GenFormPage(RouteSettings settings, QWidget *parent = nullptr);

    const std::optional<GenFormArguments> &arguments() const { return m_args; }
    // The screen definition of the form, taken from the registry when the page opened.
    const GenListFormPtr &definition() const { return m_definition; }
    const GenControls &controls() const { return m_formControls; }
    QString focusFieldName() const { return m_focusField; }
    FormState *formKey() const { return m_formState; }
    TitleBar *titleBar() const override { return m_bar; }
    AppScaffold *scaffold() const override { return m_scaffold; }
    // Escape on a form with changes not saved asks before they are dropped: a key is easily hit.
    bool onKey(PageKey key) override;
    ControlsColumn *column() const { return m_controlsColumn; }
    // True until the first controls have arrived and been laid out.
    bool isLoading() const { return m_loading; }
    // A rebuild of the views is scheduled and has not run yet.
    bool isBuildPending() const { return m_buildPending; }

    void onEnvironmentChanged() override;
    // The callback handed to the layout and the buttons.
    GenOnCommand onCommand();
    // What the page does with a command of its views.
    static QCoro::Task<> runCommand(QPointer<GenFormPage> self, qint64 id, GenCommand command,
                                    GenControlPtr control);
    // Saves the form without leaving it: the saved record's id, 0 when nothing was saved.
    static QCoro::Task<qint64> saveInPlace(QPointer<GenFormPage> self);
    static QCoro::Task<> fetchControls(QPointer<GenFormPage> self, bool reloadControls = false);
    // Whether the page may be left now; a confirmation later closes it.
    bool navigateBackForPageFunc();
    std::function<void()> onClear();

signals:
    // After every layout of the controls.
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter in a one-line field, passed up by the field, presses the form's default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A rebuild keeps the scroll position, the focused field and the error states. reload drops
    // the error states (the records came anew from the definition); focus applies the initial
    // focus of the layout instead of keeping the focused field.
    enum class Rebuild { keep, reload, focus };
    void scheduleBuild(Rebuild kind = Rebuild::keep);
    void build();
    TitleBar *makeTitleBar(const GenFormArguments &arguments, const GenProperty &property);
    QWidget *makeContent(const GenFormArguments &arguments, const GenProperty &property, bool noTitleBar);
    void applyWidths();
    void leave();
    Button *defaultButton() const;

    std::optional<GenFormArguments> m_args;
    GenListFormPtr m_definition;
    QString m_focusField;
    GenControls m_formControls;
    QPointer<FormState> m_formState;
    AppScaffold *m_scaffold = nullptr;
    QScrollArea *m_scroll = nullptr;
    TitleBar *m_bar = nullptr;
    ControlsColumn *m_controlsColumn = nullptr;
    QPointer<QVBoxLayout> m_contentLayout;
    double m_contentMaxWidth = 1000;
    bool m_buildPending = false;
    bool m_loading = true;
    // The layout's initial focus is still to be given (first layout with controls, or "FOCUS").
    bool m_initialFocusPending = true;
    bool m_dropErrors = false;
};
