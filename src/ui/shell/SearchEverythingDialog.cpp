/*
 * Shows a search box over the window and opens the chosen record as a form. Typing restarts a
 * short timer; when it runs out, search() asks for the matches and rebuilds the list, keeping the
 * table name and id on each match. Enter, a click or an activated row leads through openItem() to
 * openRecord(), which fetches the title, closes the box and pushes the form. Both coroutines can
 * outlive the dialog, so they hold a QPointer to it and test that after waiting before they touch
 * a member.
 */
#include "shell/SearchEverythingDialog.h"

#include "base/TS.h"
#include "generator/GenArguments.h"
#include "generator/GenListForm.h"
#include "generator/UiTask.h"
#include "look/Theme.h"
#include "screens/SearchEverything.h"
#include "shell/Navigator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char *const kObjectName = "searchEverythingDialog";
constexpr int kWidth = 560;
// Each change of the text restarts this pause: letters typed 100 ms apart cause a single search,
// 150 ms after the last one.
constexpr int kTypingPauseMs = 150;
constexpr int kTableRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
} // namespace

SearchEverythingDialog *SearchEverythingDialog::open(QWidget *window, Navigator *navigator) {
    auto *dialog =
        window->findChild<SearchEverythingDialog *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    // A box that is already open is used again, with its text selected so that typing replaces it.
    // It keeps the navigator it was made with.
    if (!dialog) {
        dialog = new SearchEverythingDialog(window, navigator);
        // Named in full because the static open() of this class hides the one of QDialog.
        dialog->QDialog::open();
    }
    dialog->raise();
    dialog->activateWindow();
    dialog->m_field->setFocus();
    dialog->m_field->selectAll();
    return dialog;
}

SearchEverythingDialog::SearchEverythingDialog(QWidget *window, Navigator *navigator)
    : QDialog(window), m_navigator(navigator) {
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TS::l(QStringLiteral("Search everything")));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchEverything"));
    m_field->setPlaceholderText(TS::l(QStringLiteral("Companies, resellers, users, databases, devices")));
    m_field->setAccessibleName(TS::l(QStringLiteral("Search everything")));
    m_field->setFont(Theme::inputFont());
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    column->addWidget(m_field);

    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setAccessibleName(TS::l(QStringLiteral("Records found")));
    m_results->setMinimumHeight(360);
    column->addWidget(m_results);

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(kTypingPauseMs);
    // The overload without arguments is chosen so that start() keeps the interval set above.
    connect(m_field, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(m_typing, &QTimer::timeout, this, [this] { UiTask::start(nullptr, search(m_field->text())); });
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { openItem(item); });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { openItem(item); });
}

QCoro::Task<> SearchEverythingDialog::search(QString text) {
    QPointer<SearchEverythingDialog> self(this);
    // Each search takes the next number. If search 1 answers after search 2 has begun, it finds
    // m_generation at 2 and leaves the list alone.
    const int generation = ++m_generation;
    auto finding = SearchEverything::find(text);
    const QList<SearchEverything::Group> groups = co_await finding;
    // Only the answer to the latest text is shown.
    if (!self || generation != m_generation)
        co_return;
    m_results->clear();
    QFont heading = m_results->font();
    heading.setBold(true);
    for (const SearchEverything::Group &group : groups) {
        auto *title = new QListWidgetItem(group.title, m_results);
        // Without flags a heading can't be selected, and openItem() recognises it by that and
        // ignores it.
        title->setFlags(Qt::NoItemFlags);
        title->setFont(heading);
        for (const SearchEverything::Found &found : group.found) {
            auto *item = new QListWidgetItem(QStringLiteral("    ") + found.text, m_results);
            item->setData(kTableRole, found.tableName);
            item->setData(kIdRole, found.id);
            item->setData(Qt::AccessibleTextRole,
                          TS::l(QStringLiteral("%1: %2")).arg(group.title, found.text));
        }
    }
    // An empty or blank text leaves the list empty, without this line.
    if (groups.isEmpty() && !text.trimmed().isEmpty()) {
        auto *none = new QListWidgetItem(TS::l(QStringLiteral("Nothing found")), m_results);
        none->setFlags(Qt::NoItemFlags);
    }
    // The first match is the one Enter opens.
    for (int row = 0; row < m_results->count(); ++row)
        if (m_results->item(row)->flags() != Qt::NoItemFlags) {
            m_results->setCurrentRow(row);
            break;
        }
}

void SearchEverythingDialog::done(int result) {
    // Closing, deleted soon: a Ctrl+K from now on opens a new box.
    setObjectName(QString());
    // accept(), reject() and Escape all come through done(), so the name is cleared whichever way
    // the box closes.
    QDialog::done(result);
}

bool SearchEverythingDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Typed quickly and Enter at once: the search for the text as it is now comes first.
            if (m_typing->isActive()) {
                // Stopped so that the timer does not start a second search for the same text and
                // rebuild the list.
                m_typing->stop();
                QPointer<SearchEverythingDialog> self(this);
                // The lambda captures nothing and takes its values as parameters: a coroutine
                // keeps copies of its parameters, while captures would be lost with the lambda
                // object when this block ends.
                const auto searchThenOpen = [](QPointer<SearchEverythingDialog> dialog,
                                               QString text) -> QCoro::Task<> {
                    auto searching = dialog->search(std::move(text));
                    co_await searching;
                    if (dialog)
                        dialog->openItem(dialog->m_results->currentItem());
                };
                UiTask::start(nullptr, searchThenOpen(self, m_field->text()));
            } else {
                openItem(m_results->currentItem());
            }
            return true;
        }
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            // The arrows walk the matches while the typing stays in the box.
            QCoreApplication::sendEvent(m_results, event);
            // Handled here, so the field does not act on the arrow as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchEverythingDialog::openItem(const QListWidgetItem *item) {
    // There is no current item when nothing was found; headings and the line saying so have no
    // flags.
    if (!item || item->flags() == Qt::NoItemFlags)
        return;
    UiTask::start(nullptr, openRecord(item->data(kTableRole).toString(), item->data(kIdRole).toLongLong()));
}

QCoro::Task<> SearchEverythingDialog::openRecord(QString tableName, qint64 id) {
    QPointer<SearchEverythingDialog> self(this);
    const GenListFormPtr screen = GenListForm::get(tableName);
    auto titling = screen->genFormGetTitle(id, 0, QString());
    const QString title = co_await titling;
    if (!self)
        co_return;
    GenFormArguments form;
    form.objectId = id;
    form.title = title;
    form.tableName = tableName;
    form.showTitleBar = true;
    // Copied before accept(), because the dialog deletes itself once closed and its members may be
    // gone when the coroutine goes on.
    Navigator *navigator = m_navigator;
    accept();
    // The form is left to run: it closes with its own back button.
    auto pushed = navigator->push({QString(kRouteGenForm), RouteArguments(form)});
    co_await pushed;
}
