/*
 * Fills in what is particular to resellers for the general record screen: titles, error texts,
 * form, card and list query. controlsOf lays a record out as controls, and copyControls writes
 * their values back into a record. Two ids are in play: the local id keeps control names on cards
 * apart, while externalIntId is what companies and servers are listed by.
 */
#include "UiGenReseller.h"

#include "base/StringTools.h"
#include "generator/FieldCommon.h"

UiGenReseller::UiGenReseller() : RecordScreen(QStringLiteral("AdminReseller")) {}

const RecordScreenTexts &UiGenReseller::texts() const {
    // Returned by reference, so the texts are kept in a static, built at the first call and valid
    // for the rest of the run.
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenReseller.genFormGetControls: the reseller id "),
        QStringLiteral("ERROR: reseller externalIntId "),
        QStringLiteral("ERROR: UiGenReseller.genFormDelete requires externalIntId != 0"),
        QStringLiteral("ERROR: UiGenReseller.genFormDelete reseller externalIntId "),
        QStringLiteral("AdminReseller.genListGetCard: reseller id "),
        QStringLiteral("reseller externalIntId "),
    };
    return texts;
}

QCoro::Task<QString> UiGenReseller::genFormGetTitle(qint64 objectId, qint64, QString) {
    co_return TS::l(objectId != 0 ? QStringLiteral("modify reseller") : QStringLiteral("add reseller"));
}

QCoro::Task<QString> UiGenReseller::genListGetTitle(qint64, QString) {
    co_return TS::l(QStringLiteral("resellers"));
}

// The parent id is ignored: a new reseller starts with default values and takes nothing from a
// parent.
AdminReseller UiGenReseller::newRecord(qint64) const {
    return AdminReseller{};
}

GenControls UiGenReseller::controlsOf(const AdminReseller &r, qint64, const QString &) {
    GenControls c;
    // The begin and finish calls work on the same list and have to stay paired, in this order,
    // around the controls they enclose.
    Field::beginStick(c);
    c << FieldCommon::name(r.name) << FieldCommon::contact(r.contact) << FieldCommon::email(r.email)
      << FieldCommon::language(r.language) << FieldCommon::phone(r.phone) << FieldCommon::address(r.address);
    Field::beginRow(c);
    c << FieldCommon::vatCountry(r.vatCountry) << FieldCommon::vatNumber(r.vatNumber);
    Field::finishRow(c);
    c << FieldCommon::discount(r.discount) << FieldCommon::companyComment(r.comment);
    Field::finishStick(c);
    c << FieldCommon::cloudStorageAndEmail(r);
    Field::beginRow(c);
    // The form shows one reseller, so plain field names are enough here; cardOf adds the local id
    // to the same names and also passes the parent id.
    for (auto [table, label, field] : {std::tuple{"AdminCompany", "companies", "btnCompany"},
                                       std::tuple{"AdminServer", "servers", "btnServer"}}) {
        auto button = GenControl::buttonChildTable(QLatin1String(table), TS::l(QLatin1String(label)),
                                                   {.fieldName = QLatin1String(field)});
        button->isSmall = true;
        c << button;
    }
    Field::finishRow(c);
    return c;
}

// Writes only what the form edits. The ids stay as they are in the record; resellerId is set in
// created.
void UiGenReseller::copyControls(const GenControls &c, AdminReseller &r) {
    r.name = Field::stringGet(c, CommonField::name);
    r.address = Field::stringGet(c, CommonField::address);
    r.phone = Field::stringGet(c, CommonField::phone);
    r.vatCountry = Field::stringGet(c, CommonField::vatCountry);
    r.vatNumber = Field::stringGet(c, CommonField::vatNumber);
    r.contact = Field::stringGet(c, CommonField::contact);
    r.email = Field::stringGet(c, CommonField::email);
    r.language = Field::dropdownGet(c, CommonField::language);
    r.comment = Field::stringGet(c, CommonField::companyComment);
    // An empty or unreadable discount is no discount.
    r.discount = float(Field::floatGet(c, CommonField::discount));
    r.cloudStorageProvider = Field::dropdownGet(c, CommonField::cloudStorageProvider);
    r.cloudStorageJson = Field::stringGet(c, CommonField::cloudStorageJson);
    r.emailProvider = Field::dropdownGet(c, CommonField::emailProvider);
    r.emailJson = Field::stringGet(c, CommonField::emailJson);
}

// Adds no rule of its own: whatever checkContact returns is passed on unchanged.
QString UiGenReseller::checkRecord(const AdminReseller &r) const {
    return checkContact(r);
}

// Relies on externalIntId being set before the call: with 57 there, resellerId becomes 57, while a
// 0 would simply be copied.
bool UiGenReseller::created(AdminReseller &r) const {
    // Companies, servers and users refer to their reseller by this value; the cloud learns it
    // from the export, or the next import would bring back its 0.
    r.resellerId = r.externalIntId;
    return true;
}

// For a reseller with id 3 and externalIntId 57 the buttons are named btnCompany3 and btnServer3,
// and both open lists with parent 57. The local id keeps the names distinct between cards.
GenCard UiGenReseller::cardOf(const AdminReseller &r) const {
    const QString local = QString::number(r.id);
    GenControls buttons;
    buttons << GenControl::buttonChildTable(
        QStringLiteral("AdminCompany"), TS::l(QStringLiteral("companies")),
        {.fieldName = QStringLiteral("btnCompany") + local, .parentId = r.externalIntId});
    buttons << GenControl::buttonChildTable(
        QStringLiteral("AdminServer"), TS::l(QStringLiteral("servers")),
        {.fieldName = QStringLiteral("btnServer") + local, .parentId = r.externalIntId});
    return Field::card(r.name, StringTools::concatenate({r.contact, r.email}), r, buttons);
}

QString UiGenReseller::displayOf(const AdminReseller &r) const {
    return r.name;
}

// Leaves out resellers with an empty name, which would give cards without a heading. The first
// controls and the parent play no part.
void UiGenReseller::listFilter(Query<AdminReseller> &query, const GenControls &, qint64,
                               const QString &) const {
    query.notEqual("name", QString());
}

// Matches the name only; contact and email appear on the card but are not searched.
void UiGenReseller::search(Query<AdminReseller> &query, const QString &text) const {
    query.contains("name", text);
}
