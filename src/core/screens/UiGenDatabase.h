#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"

// The customer databases of a company: their type, the modules they may use, how the cloud reaches
// them (a registered server, or a connection string and password of their own) and which users of
// the company may open them. Listed for a company or for a server.
class UiGenDatabase : public RecordScreen<AdminDatabase, AdminDatabaseDAO> {
public:
    UiGenDatabase();

    static QString genNameSingular() { return TS::l(QStringLiteral("database")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("databases")); }

    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;
    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;

protected:
    const RecordScreenTexts &texts() const override;
    void saving(qint64 objectId) const override;
    AdminDatabase newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminDatabase &record, qint64 parentId,
                           const QString &parentTableName) override;
    QString linkParent(const GenControls &controls, AdminDatabase &record, qint64 parentId) const override;
    void copyControls(const GenControls &controls, AdminDatabase &record) override;
    QString checkRecord(const AdminDatabase &record) const override;
    void afterStore(const GenControls &controls, const AdminDatabase &record) override;
    GenCard cardOf(const AdminDatabase &record) const override;
    QString displayOf(const AdminDatabase &record) const override;
    void listFilter(Query<AdminDatabase> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminDatabase> &query, const QString &text) const override;
    QList<ListFilter<AdminDatabase>> filters() const override;

private:
    // A new database below that parent, before the user has typed anything.
    static AdminDatabase newRecordUnder(qint64 parentId, const QString &parentTableName);
    // What the last copy found missing in the connection ("" for nothing).
    QString m_connectionProblem;
};
