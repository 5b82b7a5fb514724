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

    const std::optional<GenFormArguments> &arguments() const { return m_args; }
    const GenControls &controls() const { return m_formControls; }
    QString focusFieldName() const { return m_focusField; }
    FormState *formKey() const { return m_formState; }
    TitleBar *titleBar() const { return m_bar; }
    ControlsColumn *column() const { return m_controlsColumn; }
    // True until the first controls have arrived and been laid out.
    bool isLoading() const { return m_loading; }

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

    std::optional<GenFormArguments> m_args;
    QString m_focusField;
    GenControls m_formControls;
    QPointer<FormState> m_formState;
    AppScaffold *m_scaffold = nullptr;
    TitleBar *m_bar = nullptr;
    ControlsColumn *m_controlsColumn = nullptr;
    QPointer<QVBoxLayout> m_contentLayout;
    double m_contentMaxWidth = 1000;
    bool m_buildPending = false;
    bool m_loading = true;
};
