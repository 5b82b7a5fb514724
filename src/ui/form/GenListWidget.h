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
#include <optional>

class ControlsToWidget;
class GenCardWidget;
class AppText;
class QScrollArea;
class QVBoxLayout;
class SearchInput;
class SymbolButton;

// The list view: the definition's first controls, the search box and an endless column of cards
// fetched a page at a time, with the round add button floating over it. One instance lives for
// one "list key": a restart of the list makes a new one.
class GenListWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        ScreenContext screen;
        GenListArguments arguments;
        // The owner's command handler (CLOSE_FORM, restarts): the id and the command.
        std::function<void(qint64 id, const GenCommand &command)> onCommand;
        GenControlPtr ownerControl; // the list control of a form that embeds the list; may be null
        // The owning form's save, which an embedded list asks for before it adds a record.
        std::function<QCoro::Task<qint64>()> saveOwner;
        bool isEmbedded = false;
        double maxWidth = 1000;
        qint64 selectedId = -1;
    };

    static constexpr int kPageSize = 20;

    explicit GenListWidget(Inputs inputs, QWidget *parent = nullptr);

    const QList<GenCard> &cards() const { return m_cards; }
    bool isLoading() const { return m_loading; }
    bool hasSearch() const { return m_hasSearch; }
    QString searchText() const;
    const GenControls &firstControls() const { return m_firstControls; }
    SearchInput *searchInput() const { return m_search; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *addButton() const { return m_add; }
    QList<GenCardWidget *> cardViews() const;
    // Lays the cards out for the window's width.
    void applyScreenWidth(double screenWidth, bool phone);

    static QCoro::Task<> loadData(QPointer<GenListWidget> self);
    // From the first card, or on after the last card loaded so far.
    static QCoro::Task<> fetchCards(QPointer<GenListWidget> self, QString query, bool fromStart = false);
    // Reads again the cards shown (at least a page) after the store changed under them, keeping the
    // card in focus, or else the first one in sight, where it stands on screen.
    static QCoro::Task<> refreshCards(QPointer<GenListWidget> self);
    static QCoro::Task<> addRecord(QPointer<GenListWidget> self);
    // Counts the records that match and shows how many, for the list as it is now.
    static QCoro::Task<> countCards(QPointer<GenListWidget> self);
    // The line that says how many records match; hidden until counted.
    AppText *countLabel() const { return m_count; }
    // Where the add button sits above the bottom of the screen.
    static double getPositionBottom(double listTop, double listHeight, double screenHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tableName() const;
    void listCommand(qint64 id, const GenCommand &command);
    void onFilterChanged(const GenControlPtr &control);
    void showFirstControls();
    // anew: every card gets a new view, else the views of the cards still there stay.
    void showCards(bool anew = false);
    void placeAddButton();
    void loadMore();
    void showCount(const std::optional<GenListCount> &count);
    // The card to keep in place while the cards are read again, and where it stands in the viewport.
    struct Anchor {
        qint64 cardId = 0;
        int top = 0;
        bool focused = false;
        QString focusedName; // the focused widget inside the card, "" for the card itself
    };
    std::optional<Anchor> anchor() const;
    void restore(const Anchor &anchor);

    Inputs m_inputs;
    // The screen definition of the listed table, taken when the list opened.
    GenListFormPtr m_definition;
    QPointer<FormState> m_formState;
    bool m_hasSearch = true;
    bool m_canAdd = true;
    int m_generation = 0;
    bool m_loading = false;
    // The first page was asked for: the first controls are there, changes of the store may follow.
    bool m_started = false;
    bool m_clamping = false;
    GenControls m_firstControls;
    QList<GenCard> m_cards;
    QVBoxLayout *m_firstControlsBox = nullptr;
    ControlsToWidget *m_firstControlsView = nullptr;
    SearchInput *m_search = nullptr;
    AppText *m_count = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_add = nullptr;
    double m_screenWidth = 0;
    bool m_phone = false;
};
