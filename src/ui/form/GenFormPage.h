#pragma once

#include "form/FormState.h"
#include "forms/GenCommand.h"
#include "shell/Page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <optional>

class AppScaffold;
class ControlsColumn;
class TitleBar;
class QVBoxLayout;

// The generic form screen behind "/gen_form": the definition's controls laid out under a title bar;
// reacts to the commands its controls report.
class GenFormPage : public Page {
    Q_OBJECT
public:
    explicit GenFormPage(RouteSettings settings, QWidget *parent = nullptr);

    const std::optional<GenFormArguments> &arguments() const { return args; }
    const GenControls &controls() const { return formControls; }
    QString focusFieldName() const { return focusField; }
    FormState *formKey() const { return formState; }
    TitleBar *titleBar() const { return bar; }
    ControlsColumn *column() const { return controlsColumn; }
    // True until the first controls have arrived and been laid out.
    bool isLoading() const { return loading; }

    void onEnvironmentChanged() override;
    // The callback handed to the layout and the buttons.
    GenOnCommand onCommand();
    static QCoro::Task<qint64> updateObjectId(QPointer<GenFormPage> self, qint64 id, QString command,
                                              GenControlPtr control);
    static QCoro::Task<> fetchControls(QPointer<GenFormPage> self, bool reloadControls = false);
    // Whether the page may be left now; a confirmation later closes it.
    bool navigateBackForPageFunc();
    std::function<void()> onClear();

signals:
    // After every layout of the controls.
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleBuild();
    void build();
    void leave();

    std::optional<GenFormArguments> args;
    QString focusField;
    GenControls formControls;
    QPointer<FormState> formState;
    AppScaffold *scaffold = nullptr;
    TitleBar *bar = nullptr;
    ControlsColumn *controlsColumn = nullptr;
    QPointer<QVBoxLayout> contentLayout;
    double contentMaxWidth = 1000;
    bool buildPending = false;
    bool loading = true;
};
