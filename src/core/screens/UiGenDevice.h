#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"
#include "generator/FieldKey.h"

// The fields of the device form: only the name is edited.
namespace DeviceField {
inline constexpr TextKey name{"name"};
inline constexpr TextKey identifier{"identifier"};
inline constexpr TextKey prefixId{"prefixId"};
} // namespace DeviceField

// The machines that use a company's databases. Devices create themselves in the cloud when they
// first obtain access; here they are only listed per company, renamed, and followed to the logs and
// statistics of each database they hold a token for.
class UiGenDevice : public RecordScreen<AdminDevice, AdminDeviceDAO> {
public:
    UiGenDevice();

    static QString genNameSingular() { return TS::l(QStringLiteral("device")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("devices")); }

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<GenResult> genFormSave(GenControls controls, qint64 objectId, qint64 parentId) override;
    QCoro::Task<GenResult> genFormDelete(qint64 objectId) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;

    QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId) override;
    QString getDropdownDisplay(qint64 objectId) const;

    // The name of the company that heads a title, "" for none.
    static QString companyName(qint64 companyId);
    // The database tokens of a device whose database is in the store, in stored order.
    static QList<std::pair<AdminDatabaseToken, AdminDatabase>> tokensOf(qint64 deviceId);

protected:
    const RecordScreenTexts &texts() const override;
    AdminDevice newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminDevice &record, qint64 parentId,
                           const QString &parentTableName) override;
    void copyControls(const GenControls &controls, AdminDevice &record) override;
    QString checkRecord(const AdminDevice &record) const override;
    GenCard cardOf(const AdminDevice &record) const override;
    QString displayOf(const AdminDevice &record) const override;
    void listFilter(Query<AdminDevice> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminDevice> &query, const QString &text) const override;
};
