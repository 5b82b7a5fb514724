#pragma once

#include "base/TS.h"
#include "generator/GenListForm.h"
#include "model/AdminLog.h"

// The stored log: the entries this client wrote (and any a server wrote), filtered by level, read
// only. Opened from the menu for every entry, or from a device for the entries of one database token.
class UiGenLog : public GenListForm {
public:
    UiGenLog();

    static constexpr int kPageSize = 20;
    static constexpr int kDefaultLevel = 5;

    static QString genNameSingular() { return TS::l(QStringLiteral("Log")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("Logs")); }

    // The entries are the client's own and never reach the cloud, so they are addressed by their
    // local key: the SQL id of every client entry is 0.
    static std::optional<AdminLog> getAdminLog(qint64 id);

    // "dd.MM.yyyy HH:mm:ss", or "?" when absent.
    static QString dateText(const AdminLog &log);
    static QString sourceText(const AdminLog &log);
    static QString levelText(const AdminLog &log);

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;
    QCoro::Task<GenControls> genListFirstControls() override;
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText,
                                                std::optional<GenListCursor> after, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId) override;

private:
    // The name of the database of a token's log entries, which heads their titles; "" for none.
    static QString databaseName(qint64 databaseTokenId);
    static GenCard cardOf(const AdminLog &log);
};
