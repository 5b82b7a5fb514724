#pragma once

#include "ConflictChoice.h"
#include "ListFilter.h"
#include "ListPaging.h"
#include "RecordListExport.h"
#include "RecordStamp.h"
#include "RecordTitle.h"
#include "base/Failure.h"
#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenFieldError.h"
#include "generator/GenListForm.h"
#include "generator/UiTask.h"
#include "local/LogService.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "sync/LocalStoreExport.h"

#include <QDebug>

// The texts a record screen answers with when a record is missing or cannot be deleted.
struct RecordScreenTexts {
    QString controlsNotFound; // followed by the id and " does not exist": a form asked for a missing record
    QString saveNotFound;     // followed by the id and " not found", as the three below
    QString deleteWithoutId;
    QString deleteNotFound;
    QString cardNotFound;
    QString displayNotFound;
};

// What a record with a contact (a company, a reseller) requires: a name, an e-mail and a language.
// Answers the first one missing, "" when none is.
template <class R> QString checkContact(const R &r) {
    if (r.name.isEmpty())
        return TS::l(QStringLiteral("Name is required"));
    if (r.email.isEmpty())
        return TS::l(QStringLiteral("Email is required"));
    if (r.language.isEmpty())
        return TS::l(QStringLiteral("Language is required"));
    return {};
}

// What every record screen shares: saving (copy the controls into the record, stamp it, check it,
// create it in the cloud when it is new, store it in one write transaction, export what is
// pending), soft deletion, a page of cards, one card and the dropdown display. A screen says only
// its controls, how the controls go into the record, what it requires and its card.
template <class R, class DAO> class RecordScreen : public GenListForm {
    static inline const QString notFound = QStringLiteral(" not found");

public:
    using GenListForm::GenListForm;

    static constexpr int kPageSize = 20;

    // The record with that SQL id, deleted ones included.
    static std::optional<R> findRecord(qint64 externalIntId) {
        if (externalIntId == 0)
            return std::nullopt;
        return LocalStoreService::get()
            .collection<R>()
            .query()
            .equal("externalIntId", externalIntId)
            .findFirst();
    }

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override {
        std::optional<R> record = objectId == 0 ? std::optional<R>(newRecord(parentId)) : lookUp(objectId);
        if (!record) {
            const QString missing =
                texts().controlsNotFound + QString::number(objectId) + QStringLiteral(" does not exist");
            qDebug().noquote() << missing;
            co_return GenControls{GenControl::text(missing)};
        }
        const GenControls form = controlsOf(*record, parentId, parentTableName);
        // An edit that waits for a choice against the cloud's copy shows the choices first.
        co_return ConflictChoice::controls(*record, form, {name, parentId, parentTableName}) + form;
    }

    QCoro::Task<GenResult> genFormSave(GenControls controls, qint64 objectId, qint64 parentId) override {
        saving(objectId);
        std::optional<R> found = objectId == 0 ? std::optional<R>(newRecord(parentId)) : lookUp(objectId);
        if (!found) {
            co_return fail(texts().saveNotFound + QString::number(objectId) + notFound);
        }
        R record = *found;
        // A field the form lacks, or of another kind, is a fault of the screen: said, never saved.
        try {
            if (const QString refused = linkParent(controls, record, parentId); !refused.isEmpty())
                co_return fail(refused);
            copyControls(controls, record);
        } catch (const GenFieldError &error) {
            co_return fail(error.message());
        }
        stamp(record);
        if (const QString missing = checkRecord(record); !missing.isEmpty())
            co_return fail(missing);
        if (record.externalIntId == 0) {
            if (const QString refused = checkNew(record); !refused.isEmpty())
                co_return fail(refused);
            // Some tables are only ever created by the cloud (devices, tokens).
            if constexpr (requires(R r) { DAO::insertOne(r); }) {
                QString failure;
                try {
                    auto inserting = DAO::insertOne(record);
                    const qint64 sqlId = co_await inserting;
                    record.externalIntId = sqlId;
                    // What the screen adds once the SQL id is known goes out with the next export.
                    record.isToSynchronize = created(record);
                } catch (const Failure &error) {
                    failure = error.message();
                }
                if (!failure.isEmpty()) {
                    // The cloud's own text, shown as it is; nothing is stored.
                    co_return GenResult::failed(failure);
                }
            } else {
                co_return fail(TS::l(QStringLiteral("This record cannot be created here")));
            }
        }
        try {
            LocalStoreService::get().collection<R>().put(record);
        } catch (const Failure &error) {
            co_return fail(error.message());
        }
        afterStore(controls, record);
        if (record.isToSynchronize) {
            auto exporting = LocalStoreExport::exportAll();
            co_await exporting;
        }
        co_return GenResult{record.externalIntId, {}};
    }

    QCoro::Task<GenResult> genFormDelete(qint64 objectId) override {
        if (objectId == 0)
            co_return fail(texts().deleteWithoutId);
        std::optional<R> record = lookUp(objectId);
        if (!record)
            co_return fail(texts().deleteNotFound + QString::number(objectId) + notFound);
        record->deleted = true;
        stamp(*record);
        LocalStoreService::get().collection<R>().put(*record);
        // The list goes on at once; the export reports through the journal.
        UiTask::start(nullptr, LocalStoreExport::exportAll());
        co_return GenResult{1, {}};
    }

    QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText,
                                                std::optional<GenListCursor> after, qint64 parentId,
                                                QString parentTableName) override {
        Query<R> query = matching(firstControls, searchText, parentId, parentTableName);
        ListPaging::orderedPage(query, sortField(), after, kPageSize);
        const FieldDescriptor<R> *sorted = findField<R>(sortField());
        QList<GenCard> cards;
        for (const R &record : query.find()) {
            GenCard card = cardInList(record, parentId);
            card.cursor = ListPaging::cursorOf(*sorted, record);
            cards.append(card);
        }
        co_return cards;
    }

    QStringList genListCollections() const override { return {QString::fromLatin1(R::collection)}; }

    QCoro::Task<GenControls> genListFirstControls() override {
        GenControls controls;
        const QList<ListFilter<R>> all = filters();
        if (all.isEmpty())
            co_return controls;
        Field::beginRow(controls);
        for (const ListFilter<R> &filter : all)
            controls << ListFilters::control(filter.key, filter.label, filter.choices());
        Field::finishRow(controls);
        co_return controls;
    }

    QCoro::Task<std::optional<GenListCount>> genListCount(GenControls firstControls, QString searchText,
                                                          qint64 parentId, QString parentTableName) override {
        const qint64 matches = matching(firstControls, searchText, parentId, parentTableName).count();
        const QList<ListFilter<R>> all = filters();
        const bool narrowed = !searchText.isEmpty() ||
                              std::any_of(all.begin(), all.end(), [&firstControls](const ListFilter<R> &f) {
                                  return !ListFilters::chosen(firstControls, f.key).isEmpty();
                              });
        const qint64 total = narrowed ? matching({}, {}, parentId, parentTableName).count() : matches;
        co_return GenListCount{matches, total};
    }

    QStringList genListExportColumns() const override { return RecordListExport<R>::allColumns(); }

    std::unique_ptr<GenListExport> genListExport(const GenControls &firstControls, const QString &searchText,
                                                 const QStringList &columns, qint64 parentId,
                                                 const QString &parentTableName) override {
        return std::make_unique<RecordListExport<R>>(
            matching(firstControls, searchText, parentId, parentTableName), sortField(), columns);
    }

    // The records the list shows, in no order yet: those not deleted that meet the list's own
    // conditions, its filters and the search.
    Query<R> matching(const GenControls &firstControls, const QString &searchText, qint64 parentId,
                      const QString &parentTableName) const {
        Query<R> query = LocalStoreService::get().collection<R>().query();
        query.equal("deleted", false);
        listFilter(query, firstControls, parentId, parentTableName);
        applyFilters(filters(), firstControls, query);
        if (!searchText.isEmpty())
            search(query, searchText);
        return query;
    }

    QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId) override {
        const std::optional<R> record = lookUp(objectId);
        co_return record ? cardInList(*record, parentId)
                         : getErrorCard(texts().cardNotFound + QString::number(objectId) + notFound);
    }

    QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId) override {
        co_return getDropdownDisplay(objectId);
    }

    QString getDropdownDisplay(qint64 objectId) const {
        const std::optional<R> record = lookUp(objectId);
        return record ? displayOf(*record) : texts().displayNotFound + QString::number(objectId) + notFound;
    }

protected:
    // What each screen says.
    virtual const RecordScreenTexts &texts() const = 0;
    // The record a form, a save, a deletion, a card or a dropdown asks for: by default any with
    // that SQL id, deleted ones included.
    virtual std::optional<R> lookUp(qint64 externalIntId) const { return findRecord(externalIntId); }
    virtual R newRecord(qint64 parentId) const = 0;
    virtual GenControls controlsOf(const R &record, qint64 parentId, const QString &parentTableName) = 0;
    // A save begins (a screen may note it in the debug output).
    virtual void saving(qint64) const {}
    // Ties the record to the parent it is saved under (the form's parent, or the form's own
    // dropdown when it has none): "" to go on, else the message.
    virtual QString linkParent(const GenControls &, R &, qint64 /*parentId*/) const { return {}; }
    // Copies the controls into the record; a control missing or of the wrong kind raises
    // GenFieldError.
    virtual void copyControls(const GenControls &controls, R &record) = 0;
    // The message for the first required value that is missing, "" when all are there.
    virtual QString checkRecord(const R &record) const = 0;
    // A new record the cloud is about to create: "" to go on, else the message.
    virtual QString checkNew(const R &) const { return {}; }
    // The cloud has just created the record and given it its SQL id; true when this changed the
    // record further, so that the change is exported.
    virtual bool created(R &) const { return false; }
    // The record is stored: what hangs on it (access links) follows, and waits for the export.
    virtual void afterStore(const GenControls &, const R &) {}
    virtual GenCard cardOf(const R &record) const = 0;
    // The card in the list of that parent (0: the list of all).
    virtual GenCard cardInList(const R &record, qint64 /*parentId*/) const { return cardOf(record); }
    virtual QString displayOf(const R &record) const = 0;
    // The list's own conditions (a parent, a filter) besides "not deleted".
    virtual void listFilter(Query<R> &query, const GenControls &firstControls, qint64 parentId,
                            const QString &parentTableName) const = 0;
    virtual void search(Query<R> &query, const QString &text) const = 0;
    // The dropdowns above the list that narrow it: none by default.
    virtual QList<ListFilter<R>> filters() const { return {}; }
    virtual const char *sortField() const { return "name"; }

    // The reseller of the user signed in, 0 when nobody is.
    static qint64 currentResellerId() {
        const std::optional<AdminUser> user = SessionService::currentUser();
        return user ? user->resellerId : 0;
    }

    // A stored date as a date picker shows it, `otherwise` when there is none.
    static QDateTime dateShown(const DateTime &date, const QDateTime &otherwise = QDateTime()) {
        return date.isValid() ? date.toQDateTime() : otherwise;
    }
    // A date picker's value as stored: none stays none.
    static DateTime dateStored(const std::optional<QDateTime> &date) {
        return date && date->isValid() ? DateTime::fromQDateTime(*date) : DateTime();
    }

    // modified and created now, the user's login, and still to export.
    static void stamp(R &record) { RecordStamp::stamp(record); }

    static GenResult fail(const QString &message) {
        qDebug().noquote() << message;
        return GenResult::failed(message);
    }
};
