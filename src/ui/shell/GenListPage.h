#pragma once

#include "generator/GenCommand.h"
#include "generator/GenListForm.h"
#include "shell/Page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

class AppScaffold;
class GenListWidget;
class ImportProgress;
class TitleBar;
class QVBoxLayout;

// The generic list screen behind "/gen_list": the definition's title, first controls, search and
// cards. Opened from a dropdown or a linked text field it is a picker: a tapped card closes it
// with the record's id.
class GenListPage : public Page {
    Q_OBJECT
public:
    explicit GenListPage(RouteSettings settings, QWidget *parent = nullptr);

    const GenListArguments &arguments() const { return m_args; }
    GenListWidget *list() const { return m_list; }
    TitleBar *titleBar() const override { return m_bar; }
    AppScaffold *scaffold() const override { return m_scaffold; }
    // Besides the page's keys: Ctrl+F or "/" goes to the search field, F5 loads the list anew.
    bool onKey(PageKey key) override;
    // How many times the list was started afresh.
    int listKey() const { return m_listKey; }

    void onEnvironmentChanged() override;
    // The picker's clear action: closes with 0 so that the dropdown forgets its value.
    std::function<void()> onClear();
    static QCoro::Task<> fetchTitle(QPointer<GenListPage> self);

signals:
    // After every (re)start of the list.
    void listStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restartList();
    void listCommand(qint64 id, const GenCommand &command);
    void makeTitleBar(const QString &title);
    void applyWidths();

    GenListArguments m_args;
    // The screen definition of the list, taken from the registry when the page opened.
    GenListFormPtr m_definition;
    bool m_started = false;
    int m_listKey = 0;
    AppScaffold *m_scaffold = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    TitleBar *m_bar = nullptr;
    GenListWidget *m_list = nullptr;
    ImportProgress *m_progress = nullptr; // over the list while an import runs
};
