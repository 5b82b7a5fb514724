#pragma once

#include "controls/FormState.h"
#include "generator/GenArguments.h"
#include "generator/GenCard.h"
#include "generator/GenCommand.h"
#include "generator/GenListForm.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/ClickableItem.h"
#include "look/AccessibleControl.h"
class ControlsToWidget;

// One card of a list: its columns side by side, each a small form, between thin lines. A tap opens
// the record's form, or hands the record's id back when the list was opened to pick one.
class GenCardWidget : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Inputs {
        ScreenContext screen;
        // The list's screen definition, which a tap asks for the form's title.
        GenListFormPtr definition;
        GenListArguments arguments;
        FormKey formKey;
        bool isListContext = false;
        bool isEmbedded = false;
        bool isSelected = false;
        // The list's command handler: the id and the command.
        std::function<void(qint64 id, const GenCommand &command)> onCommand;
        GenControlPtr ownerControl;
        GenCard card;
        bool isLast = false;
        int focusOrder = 0;
        double maxWidth = 1000;
    };

    explicit GenCardWidget(Inputs inputs, QWidget *parent = nullptr);

    const GenCard &card() const { return m_inputs.card; }
    qint64 cardId() const { return m_inputs.card.id; }
    bool hasBottomLine() const { return m_inputs.isLast; }
    // Only the last card of the list draws the line below itself.
    void setLast(bool last);
    // Lays the columns out for the width of the screen (the window) and the phone test.
    void applyScreenWidth(double screenWidth, bool phone);
    // The width each column got at the last layout, left to right.
    QList<int> columnWidths() const;
    ClickableItem *clickable() const { return m_item; }

    // The pixels of the fixed columns plus the room the card keeps for itself.
    static int fixedWidth(const GenCard &card, bool phone, bool isEmbedded, bool isListContext);
    // The width of a variable column of `percentage` per cent.
    static int variableColumnWidth(double screenWidth, double sidePadding, int fixedWidth, bool phone,
                                   bool isListContext, bool isEmbedded, int percentage);

    void onTap();
    bool onSelect();

    // A card reads as its texts; pressing it opens it as a tap does.
    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleText() const override { return textsBelow(this); }
    void accessiblePress() override { onTap(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static QCoro::Task<> onNextForm(QPointer<GenCardWidget> self);
    void commandFromColumn(qint64 id, const GenCommand &command);
    void showFocus();

    Inputs m_inputs;
    ClickableItem *m_item = nullptr;
    QList<ControlsToWidget *> m_columns;
    QWidget *m_bottomLine = nullptr;
    bool m_phone = false;
    bool m_hasFocus = false;
};
