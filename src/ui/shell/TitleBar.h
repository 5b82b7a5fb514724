#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppText;
class SynchronizationStatusWidget;
class QHBoxLayout;

// The bar at the top of the form, list and menu pages: back arrow or menu icon, the title, and the
// page's actions on the right.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString title;
        bool isDeveloperMode = false;
        std::optional<QString> saveLabel;
        bool canPop = false;
        bool isSynchronization = false;
        bool isAdminLog = false;
        bool showMenu = false;
        std::function<void()> onDeveloper;
        std::function<void()> onSave;
        std::function<void()> onDelete;
        std::function<void()> onBack;
        std::function<void()> onClear;
        std::function<void()> onMenu;   // opens the side menu
        std::function<void()> onExport; // "Export to CSV…" of a list that can be exported
        bool isPhone = false;
    };

    explicit TitleBar(Inputs inputs, QWidget *parent = nullptr);

    const Inputs &inputs() const { return m_given; }
    // The actions on the right, in the order shown, by their object names.
    QStringList actionNames() const;
    QWidget *action(const QString &objectName) const;
    AppText *title() const { return m_title; }
    SynchronizationStatusWidget *status() const { return m_status; }
    static constexpr int kHeight = 40;

    QSize sizeHint() const override { return {400, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Inputs m_given;
    QHBoxLayout *m_left;
    AppText *m_title;
    QHBoxLayout *m_right;
    SynchronizationStatusWidget *m_status = nullptr;
};
