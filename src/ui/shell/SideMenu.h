#pragma once

#include "generator/GenMenuItem.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The drawer of the form, list and menu pages: a header with the session's names, the entries of
// the main menu and "Sign out". The entry last clicked stays highlighted.
class SideMenu : public QWidget {
    Q_OBJECT
public:
    explicit SideMenu(QWidget *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    bool isLoaded() const { return m_loaded; }
    // The titles of the entries, "" for a divider.
    QStringList entryTitles() const;
    QWidget *entry(const QString &title) const;

    // The entries of the drawer for the items: one row per item, a divider for a separator.
    void getDrawerForItems(const QList<GenMenuItem> &items);

    // Leaves only the login form on the navigation stack and ends the session: the periodic
    // synchronization and a pending export retry stop, the token is dropped, the user forgotten
    // and the store closed. Runs that a worker has under way end in the worker's own connection.
    static void signOut();

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<SideMenu> self);
    void select(int row, const GenMenuItem &item);

    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_entries;
    int m_selectedIndex = 0;
    bool m_loaded = false;
};
