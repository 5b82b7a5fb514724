/*
 * Binds the record screen template to the reseller record and its DAO. The titles are public,
 * while the protected overrides describe the form, the card and the list query. controlsOf and
 * copyControls belong together: an edited field has to be handled in both, or it is shown but its
 * changes are not copied back.
 */
#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"

// The resellers: the partners who sell the product. Their list is the product administrator's
// first screen; each leads to its companies and servers.
class UiGenReseller : public RecordScreen<AdminReseller, AdminResellerDAO> {
public:
    UiGenReseller();

    static QString genNameSingular() { return TS::l(QStringLiteral("reseller")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("resellers")); }

    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;

protected:
    const RecordScreenTexts &texts() const override;
    AdminReseller newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminReseller &record, qint64 parentId,
                           const QString &parentTableName) override;
    // Changes the given record in place, field by field.
    void copyControls(const GenControls &controls, AdminReseller &record) override;
    QString checkRecord(const AdminReseller &record) const override;
    // Also changes the record itself, giving it its own external id as resellerId.
    bool created(AdminReseller &record) const override;
    GenCard cardOf(const AdminReseller &record) const override;
    QString displayOf(const AdminReseller &record) const override;
    void listFilter(Query<AdminReseller> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminReseller> &query, const QString &text) const override;
};
