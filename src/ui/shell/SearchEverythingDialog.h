#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class Navigator;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

// Ctrl+K: one box that searches companies, resellers, users, databases and devices as one types,
// the matches grouped by kind. Enter opens the highlighted record (the first one while the
// typing goes on), a click opens the one clicked; Escape closes the box. At most one is open.
class SearchEverythingDialog : public QDialog {
    Q_OBJECT
public:
    static SearchEverythingDialog *open(QWidget *window, Navigator *navigator);

    QLineEdit *searchField() const { return m_field; }
    QListWidget *results() const { return m_results; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SearchEverythingDialog(QWidget *window, Navigator *navigator);
    QCoro::Task<> search(QString text);
    void openItem(const QListWidgetItem *item);
    QCoro::Task<> openRecord(QString tableName, qint64 id);

    Navigator *m_navigator;
    QLineEdit *m_field;
    QListWidget *m_results;
    QTimer *m_typing;
    int m_generation = 0;
};
