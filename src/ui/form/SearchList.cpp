/*
 * Shows the controls a search source returns, one page at a time. A new or cleared search text
 * enters through showMatches, which drops the collected controls and goes on to showMore; that
 * asks the source for the next page, appends it and calls layOut. layOut builds a new
 * ControlsColumn from everything collected and retires the one before it. The search text, the
 * collected controls and the total are the state these steps share.
 */
#include "form/SearchList.h"

#include "base/TS.h"
#include "controls/Button.h"
#include "controls/SearchInput.h"
#include "form/ControlsColumn.h"
#include "generator/Field.h"
#include "look/AppText.h"

#include <QVBoxLayout>

SearchList::SearchList(const ControlInputs &inputs, QWidget *parent) : QWidget(parent), m_inputs(inputs) {
    const GenControl &control = *m_inputs.control;
    setObjectName(control.fieldName);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Without a source the list stays empty, and m_nothing, m_more and m_column remain null.
    if (!control.searchSource)
        return;
    m_nothing = new AppText(TS::l(QStringLiteral("Nothing matches the search")), TextType::secondary);
    m_nothing->setContentsMargins(10, 8, 10, 8);
    m_layout->addWidget(m_nothing);
    m_more = new Button(Button::Type::other, control.fieldName + QStringLiteral("_more"),
                        TS::l(QStringLiteral("Show more")));
    m_more->setSmall(true);
    QPointer<SearchList> self(this);
    m_more->setClickHandler([self] {
        if (self)
            self->showMore();
    });
    m_layout->addWidget(m_more, 0, Qt::AlignLeft);
    // Needs m_nothing and m_more, which layOut uses, and must run before the test below, because
    // the first page sets m_total.
    showMatches(QString());
    // The search box only where one page does not show everything.
    if (m_total > kPageSize) {
        m_search = new SearchInput(control.label, QString());
        m_search->setObjectName(control.fieldName + QStringLiteral("_search"));
        m_search->setFocusWhenShown(false);
        m_search->setOnChanged([self](const QString &text) {
            if (self)
                self->showMatches(text);
        });
        m_search->setOnClear([self] {
            if (self)
                self->showMatches(QString());
        });
        m_layout->insertWidget(0, m_search);
    }
}

ControlsColumn *SearchList::column() const {
    return m_column;
}

QWidget *SearchList::nothingText() const {
    return m_nothing;
}

void SearchList::showMatches(const QString &search) {
    m_searchText = search;
    m_shown.clear();
    showMore();
}

void SearchList::showMore() {
    // The number of controls collected so far is the offset: with 20 shown, the next request
    // starts at 20.
    const GenSearchPage page = m_inputs.control->searchSource(m_searchText, m_shown.size(), kPageSize);
    m_shown << page.controls;
    m_total = page.total;
    layOut();
}

void SearchList::layOut() {
    // The page's controls as one framed group, like the switches of a form.
    GenControls grouped;
    if (!m_shown.isEmpty()) {
        Field::beginStick(grouped);
        grouped << m_shown;
        Field::finishStick(grouped);
    }
    LayoutContext context;
    context.screen = m_inputs.screen;
    context.definition = m_inputs.definition;
    context.arguments = m_inputs.arguments;
    context.controls = grouped;
    context.onCommand = m_inputs.onCommand;
    context.isCompact = m_inputs.isCompact;
    context.maxWidth = m_inputs.maxWidth;
    // Keyboard focus stays on the switch that had it when a page is added below.
    QString focused;
    if (m_column)
        focused = m_column->state().focusedField;
    auto *next = new ControlsColumn(std::move(context), QString());
    // The new column goes just above m_nothing, wherever the search box has moved that to.
    const int at = m_layout->indexOf(m_nothing);
    m_layout->insertWidget(at, next);
    if (m_column) {
        m_column->retire();
        // Deletion waits for the event loop, so hide() keeps the two columns from showing together
        // until then.
        m_column->deleteLater();
        m_column->hide();
    }
    m_column = next;
    m_column->applyWidths(width());
    if (!focused.isEmpty())
        m_column->restore({focused, {}}, false);
    m_nothing->setVisible(m_shown.isEmpty() && !m_searchText.isEmpty());
    // With 45 matches the button stays at 20 and 40 shown and goes at 45.
    m_more->setVisible(m_shown.size() < m_total);
}

void SearchList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_column)
        m_column->applyWidths(width());
}
