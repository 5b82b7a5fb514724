#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"
#include "generator/FieldKey.h"

// The fields of the company form besides the shared ones (CommonField).
namespace CompanyField {
inline constexpr RecordKey resellerId{"resellerId"};
inline constexpr TextKey code{"code"};
inline constexpr TextKey serialNumber{"serialNumber"};
inline constexpr ChoiceKey billItemId{"billItemId"};
inline constexpr ChoiceKey billFrequency{"billFrequency"};
inline constexpr CountKey billDeviceCount{"billDeviceCount"};
inline constexpr AmountKey billUnitPrice{"billUnitPrice"};
inline constexpr FlagKey billFree{"billFree"};
inline constexpr AmountKey billDiscount{"billDiscount"};
inline constexpr TextKey billComment{"billComment"};
inline constexpr DateKey billStart{"billStart"};
inline constexpr DateKey billStop{"billStop"};
inline constexpr DateKey peppolStart{"peppolStart"};
inline constexpr TextKey peppolStartUser{"peppolStartUser"};
inline constexpr TextKey peppolVatId{"peppolVatId"};
inline constexpr TextKey peppolNameId{"peppolNameId"};
inline constexpr TextKey peppolIbans{"peppolIbans"};
inline constexpr TextKey peppolIbanIds{"peppolIbanIds"};
inline constexpr TextKey peppolReasonBlocked{"peppolReasonBlocked"};
// Where the cloud storage and e-mail section begins.
inline constexpr MarkKey sepCloud{"sepCloud"};
// The company of a user's or a database's form opened without one (UiGenCompany::companyDropdown).
inline constexpr RecordKey companyId{"companyId"};
} // namespace CompanyField

// The customer companies: identity, billing terms, Peppol state, cloud storage and e-mail
// credentials. Listed for all resellers or for one.
class UiGenCompany : public RecordScreen<AdminCompany, AdminCompanyDAO> {
public:
    UiGenCompany();

    static constexpr qint64 kProductAdministrator = 10314;

    static QString genNameSingular() { return TS::l(QStringLiteral("company")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("companies")); }

    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;

    // The validation of billItemId: the catalogue's price and frequency in the labels, one device
    // unless the item is for several, and the cloud section only for those.
    static QCoro::Task<GenAnswer> _validateBillItemId(GenControls controls, ScreenContext context);
    // The name of the reseller that heads a title (a company's, a server's), "" for none.
    static QString resellerName(qint64 resellerId);
    // The required dropdown "companyId" over the companies, for a form opened without one.
    static GenControlPtr companyDropdown(qint64 companyId);
    // Ties a record to that company and the company's reseller; the message when there is none.
    template <class R> static QString linkTo(R &record, qint64 companyId) {
        const std::optional<AdminCompany> company = findRecord(companyId);
        if (!company)
            return TS::l(QStringLiteral("company not defined"));
        record.companyId = companyId;
        record.resellerId = company->resellerId;
        return {};
    }

protected:
    const RecordScreenTexts &texts() const override;
    AdminCompany newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminCompany &record, qint64 parentId,
                           const QString &parentTableName) override;
    void copyControls(const GenControls &controls, AdminCompany &record) override;
    QString checkRecord(const AdminCompany &record) const override;
    QString checkNew(const AdminCompany &record) const override;
    GenCard cardOf(const AdminCompany &record) const override;
    QString displayOf(const AdminCompany &record) const override;
    void listFilter(Query<AdminCompany> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminCompany> &query, const QString &text) const override;
    QList<ListFilter<AdminCompany>> filters() const override;
};
