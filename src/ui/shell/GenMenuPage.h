#pragma once

#include "generator/GenMenuItem.h"
#include "shell/Page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class AppScaffold;
class QVBoxLayout;
class TitleBar;

// The generic menu screen behind "/gen_menu": the items of a named menu as groups of rounded
// tiles, under a title bar, with the side menu.
class GenMenuPage : public Page {
    Q_OBJECT
public:
    explicit GenMenuPage(RouteSettings settings, QWidget *parent = nullptr);

    const std::optional<GenMenuArguments> &arguments() const { return m_args; }
    TitleBar *titleBar() const override { return m_bar; }
    AppScaffold *scaffold() const override { return m_scaffold; }
    // The groups shown, each a list of tile titles; empty until the items have arrived.
    QList<QStringList> groupTitles() const;
    QWidget *tile(const QString &title) const;

    void onEnvironmentChanged() override;

    // A tile of a group: the leading box, the title and a forward arrow, a thin line below
    // unless it is the last of its group.
    static QWidget *settingsTile(std::function<void()> onTap, const QString &title, QWidget *leading,
                                 bool isLastOfGroup);

signals:
    void built();

private:
    void build();
    static QCoro::Task<> getBody(QPointer<GenMenuPage> self);
    void showGroups(const QList<GenMenuItem> &items);

    std::optional<GenMenuArguments> m_args;
    AppScaffold *m_scaffold = nullptr;
    TitleBar *m_bar = nullptr;
    QVBoxLayout *m_groups = nullptr;
    QList<QList<QWidget *>> m_tiles;
};
