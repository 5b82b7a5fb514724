#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"
#include "generator/FieldKey.h"

// The fields of the server form.
namespace ServerField {
// Shown to a form opened without a reseller.
inline constexpr RecordKey resellerId{"resellerId"};
inline constexpr TextKey name{"name"};
inline constexpr TextKey connectionString{"connectionString"};
inline constexpr TextKey password{"password"};
} // namespace ServerField

// The cloud SQL servers of a reseller: a free name, a connection string with placeholders for the
// password and the database, and the password kept apart. Databases may point to one instead of
// carrying a connection string of their own.
class UiGenServer : public RecordScreen<AdminServer, AdminServerDAO> {
public:
    UiGenServer();

    static QString genNameSingular() { return TS::l(QStringLiteral("server")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("servers")); }

    // The server with that SQL id, unless it is deleted: a deleted server is missing everywhere.
    static std::optional<AdminServer> getAdminServer(qint64 externalIntId);
    // The connection string with the value of a password written in it masked (the placeholder
    // stays): what a card may show.
    static QString withoutPassword(const QString &connectionString);

    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;

protected:
    const RecordScreenTexts &texts() const override;
    std::optional<AdminServer> lookUp(qint64 externalIntId) const override;
    void saving(qint64 objectId) const override;
    AdminServer newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminServer &record, qint64 parentId,
                           const QString &parentTableName) override;
    QString linkParent(const GenControls &controls, AdminServer &record, qint64 parentId) const override;
    void copyControls(const GenControls &controls, AdminServer &record) override;
    QString checkRecord(const AdminServer &record) const override;
    GenCard cardOf(const AdminServer &record) const override;
    GenCard cardInList(const AdminServer &record, qint64 parentId) const override;
    QString displayOf(const AdminServer &record) const override;
    void listFilter(Query<AdminServer> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminServer> &query, const QString &text) const override;
    QList<ListFilter<AdminServer>> filters() const override;
};
