#pragma once

#include "GenAnswer.h"
#include "GenCard.h"
#include "GenControl.h"
#include "GenListExport.h"
#include "GenProperty.h"
#include "GenResult.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

// How many records a list holds: those that match its filters and search, and all of them.
struct GenListCount {
    qint64 matching = 0;
    qint64 total = 0;
};

// Base of every screen definition: what a page asks of its screen, with the default answers that
// make a missing piece visible on screen (red not-implemented controls and cards) instead of
// failing. A page takes its screen from the registry once, when it opens, and calls it directly.
// Also holds the process-wide registry of definitions by name; the registry is filled at start-up
// and read from the UI thread.
class GenListForm {
public:
    explicit GenListForm(QString formName);
    virtual ~GenListForm() = default;

    QString name;
    bool hasSearch = true;
    bool canAdd = true;
    bool canDelete = true;
    bool canSave = true;
    double maxWidth = 1000;
    std::optional<std::array<GenColor, 2>> backgroundColors;

    // Registry. A later registration under the same name replaces the earlier one.
    static void registerForm(std::shared_ptr<GenListForm> definition);
    // The registered definition, else a fresh default one that is not stored.
    static std::shared_ptr<GenListForm> get(const QString &formName);
    static void clearRegisteredAll();
    // The names of the registered lists that can be exported, sorted.
    static QStringList exportableNames();

    // Coroutine parameters are taken by value: callers' temporaries are gone after the first wait.
    virtual QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                        QString parentTableName);
    virtual QCoro::Task<GenResult> genFormSave(GenControls controls, qint64 objectId, qint64 parentId);
    virtual QCoro::Task<GenResult> genFormDelete(qint64 objectId);
    virtual QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName);
    virtual QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName);
    // One page of cards after the card `after` stands for (the first page: none), each card with
    // its cursor.
    virtual QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText,
                                                        std::optional<GenListCursor> after, qint64 parentId,
                                                        QString parentTableName);
    virtual QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId);
    // The store collections whose changes the list shows as they are written (an import): none by
    // default, and none for a list whose own reading writes to what it lists.
    virtual QStringList genListCollections() const { return {}; }
    virtual QCoro::Task<GenControls> genListFirstControls();
    // How many records the list holds with these filters and this search, and without them;
    // none for a list that does not count.
    virtual QCoro::Task<std::optional<GenListCount>>
    genListCount(GenControls firstControls, QString searchText, qint64 parentId, QString parentTableName);
    // The columns a CSV export of the list can hold, all of them by default; none when the list
    // cannot be exported.
    virtual QStringList genListExportColumns() const { return {}; }
    // Every record of the list that matches its first controls and search, as the cards do, ready
    // to be written with these columns (none: all of genListExportColumns()). Throws Failure
    // naming the known columns when one is not; answers null when the list cannot be exported.
    virtual std::unique_ptr<GenListExport> genListExport(const GenControls &firstControls,
                                                         const QString &searchText,
                                                         const QStringList &columns, qint64 parentId,
                                                         const QString &parentTableName);
    virtual QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId);
    virtual QCoro::Task<QString> genGetSearchCode(qint64 objectId);
    virtual GenProperty genGetProperty() const;
    // Whether a form or a list of this screen may be left now: an empty answer leaves; DENY stays
    // silently; CONFIRM asks the message first; a message alone is shown and the page stays.
    virtual GenAnswer genFormNavigateBack() const { return {}; }
    virtual GenAnswer genListNavigateBack() const { return {}; }

    // One red text control showing the message.
    static GenControls getErrorControls(const QString &message);
    // A card with id 0 and one full-width column holding getErrorControls(message).
    static GenCard getErrorCard(const QString &message);
    static QList<GenCard> getErrorCards(const QString &message);

protected:
    QString notImplemented(const QString &operation) const;
};

using GenListFormPtr = std::shared_ptr<GenListForm>;
