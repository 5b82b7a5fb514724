#pragma once

#include "controls/ControlInputs.h"

#include <QPointer>
#include <QWidget>

class Button;
class AppText;
class ControlsColumn;
class QVBoxLayout;
class SearchInput;

// The view of a searchList control: a search box when the source has more than one page, the
// controls of the pages shown so far laid out as one framed group, and "Show more" while matches
// remain. Only what is shown is made, however many the source holds.
class SearchList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    explicit SearchList(const ControlInputs &inputs, QWidget *parent = nullptr);

    SearchInput *searchInput() const { return m_search; }
    Button *moreButton() const { return m_more; }
    // "Nothing matches the search", shown when a search finds nothing.
    QWidget *nothingText() const;
    ControlsColumn *column() const;
    // The controls shown, in order.
    const GenControls &shown() const { return m_shown; }
    qint64 total() const { return m_total; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first page of the matches of a search.
    void showMatches(const QString &search);
    void showMore();
    void layOut();

    ControlInputs m_inputs;
    QString m_searchText;
    GenControls m_shown;
    qint64 m_total = 0;
    QVBoxLayout *m_layout = nullptr;
    SearchInput *m_search = nullptr;
    QPointer<ControlsColumn> m_column;
    AppText *m_nothing = nullptr;
    Button *m_more = nullptr;
};
