/*
 * Shows companies as a form, a list and cards, and turns what was typed back into a record.
 * controlsOf builds the form from a record and copyControls reads the same controls back, so a
 * field added to one needs its line in the other. In between, _validateBillItemId reshapes the
 * billing and cloud sections when another item is chosen. checkRecord and checkNew judge the
 * record and answer an error text, or an empty string to let it pass. The list's query is narrowed
 * by listFilter, filters and search. The signed-in user's role decides whether the reseller can be
 * seen, chosen and filtered on.
 */
#include "UiGenCompany.h"

#include "DatabaseList.h"
#include "UiGenReseller.h"
#include "base/StringTools.h"
#include "generator/FieldCommon.h"
#include "generator/GenAnswer.h"
#include "generator/Items.h"
#include "generator/Maps.h"
#include "model/AdminDatabase.h"

namespace {
constexpr ChoiceKey kLanguageFilter{"language"};
constexpr ChoiceKey kResellerFilter{"reseller"};
constexpr ChoiceKey kFrequencyFilter{"frequency"};
constexpr ChoiceKey kDatabaseFilter{"database"};

// False also when nobody is signed in. controlsOf and copyControls both ask it and must agree: the
// reseller field is read back under the same condition as it was added.
bool isProductAdministrator() {
    const std::optional<AdminUser> user = SessionService::currentUser();
    return user && user->role == UiGenCompany::kProductAdministrator;
}

// Answers the name of the first entry with this code, or an empty string when the code is not in
// the list.
QString dropdownName(const GenDropdownItems &items, const QString &code) {
    for (const auto &[key, name] : items)
        if (key == code)
            return name;
    return {};
}

// The frequency's label naming the item's billing period: one sentence per period, as "every" agrees
// with it in French and Dutch ("tous les mois", "chaque trimestre", "elk jaar").
QString frequencyLabel(int every) {
    switch (every) {
    case 1:
        return TS::l(QStringLiteral("Frequency (every month)"));
    case 2:
        return TS::l(QStringLiteral("Frequency (every quarter)"));
    case 3:
        return TS::l(QStringLiteral("Frequency (every year)"));
    case 4:
        return TS::l(QStringLiteral("Frequency (every three years)"));
    // Reached by a period outside 1 to 4, including the 0 that _validateBillItemId passes for an
    // item without a catalogue frequency. The name then comes from the frequency dropdown's own
    // entries.
    default:
        return TS::l(QStringLiteral("Frequency (every %1)"))
            .arg(dropdownName(Maps::billFrequencies(), QString::number(every)));
    }
}

// Looks the user up in the local store by SQL id. An id of zero or less, or a user the store does
// not hold, gives an empty string, so the form shows a blank field instead of failing.
QString userLogin(qint64 externalIntId) {
    if (externalIntId <= 0)
        return {};
    const std::optional<AdminUser> user = LocalStoreService::get()
                                              .collection<AdminUser>()
                                              .query()
                                              .equal("externalIntId", externalIntId)
                                              .findFirst();
    return user ? user->login : QString();
}
} // namespace

UiGenCompany::UiGenCompany() : RecordScreen(QStringLiteral("AdminCompany")) {}

const RecordScreenTexts &UiGenCompany::texts() const {
    // Filled by position, so the order of the strings must follow the fields of RecordScreenTexts.
    // Being static, the object is built on the first call and the reference handed out stays
    // valid.
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenCompany.genFormGetControls: the company externalIntId "),
        QStringLiteral("ERROR: company id "),
        QStringLiteral("ERROR: UiGenCompany.genFormDelete requires externalIntId != 0"),
        QStringLiteral("ERROR: UiGenCompany.genFormDelete company externalIntId "),
        QStringLiteral("AdminCompany.genListGetCard: company id "),
        QStringLiteral("company id "),
    };
    return texts;
}

// An empty string stands both for no reseller (id 0) and for one that cannot be found; the two
// title methods pass it on without telling these cases apart.
QString UiGenCompany::resellerName(qint64 resellerId) {
    if (resellerId == 0)
        return {};
    const std::optional<AdminReseller> reseller = UiGenReseller::findRecord(resellerId);
    if (!reseller)
        return {};
    return reseller->name;
}

GenControlPtr UiGenCompany::companyDropdown(qint64 companyId) {
    auto company =
        GenControl::dropdown(std::nullopt, CompanyField::companyId, QVariant(companyId),
                             TS::l(QStringLiteral("Company")) + QStringLiteral(" *"), {.isNotEmpty = true});
    // No choices are given above (std::nullopt); the control names the table its records come from
    // instead, and its value is the company's id.
    company->childTableName = QStringLiteral("AdminCompany");
    return company;
}

// parentId is taken as a reseller's id here, as in newRecord and listFilter.
QCoro::Task<QString> UiGenCompany::genFormGetTitle(qint64 objectId, qint64 parentId, QString) {
    co_return formTitle(objectId, "add company", "modify company", "add company of %1",
                        "modify company of %1", resellerName(parentId));
}

QCoro::Task<QString> UiGenCompany::genListGetTitle(qint64 parentId, QString) {
    co_return titled("companies", "companies of %1", resellerName(parentId));
}

AdminCompany UiGenCompany::newRecord(qint64 parentId) const {
    AdminCompany company;
    // A company added under reseller 7 belongs to reseller 7; with no parent it goes to the
    // reseller of the current session. For a user who is not a product administrator this value
    // stays, since the form then has no reseller field to change it.
    company.resellerId = parentId != 0 ? parentId : currentResellerId();
    return company;
}

// The order of the additions is the order of the form, and _validateBillItemId depends on part of
// it. The begin and finish calls for sticks and rows work in pairs around the controls they group.
GenControls UiGenCompany::controlsOf(const AdminCompany &r, qint64, const QString &) {
    GenControls c;
    if (isProductAdministrator()) {
        auto reseller = GenControl::dropdown(std::nullopt, CompanyField::resellerId, QVariant(r.resellerId),
                                             TS::l(QStringLiteral("Reseller")) + QStringLiteral(" *"),
                                             {.isNotEmpty = true});
        reseller->childTableName = QStringLiteral("AdminReseller");
        c << reseller;
    }
    c << GenControl::textField(CompanyField::code, r.code,
                               TS::l(QStringLiteral("Code")) + QStringLiteral(" *"),
                               {.isNotEmpty = true, .maxLength = 30});
    c << Field::explanations(
        TS::l(QStringLiteral("Code should not be modified (it is used as the Azure directory name)")));
    c << Field::stringControl(CompanyField::serialNumber, TS::l(QStringLiteral("Dravel serial number")), 8,
                              r.serialNumber);
    c << Field::explanations(
        TS::l(QStringLiteral("Only required if you want to use the Login of Dravel in Orvane")));

    Field::beginStick(c);
    c << FieldCommon::name(r.name) << FieldCommon::email(r.email) << FieldCommon::contact(r.contact);
    Field::beginRow(c);
    c << FieldCommon::phone(r.phone) << FieldCommon::language(r.language);
    Field::finishRow(c);
    c << FieldCommon::address(r.address);
    Field::beginRow(c);
    c << FieldCommon::vatCountry(r.vatCountry) << FieldCommon::vatNumber(r.vatNumber);
    Field::finishRow(c);
    c << FieldCommon::companyComment(r.comment);
    Field::finishStick(c);

    Field::addSeparator(c, TS::l(QStringLiteral("Billing")));
    Field::beginStick(c);
    Field::beginRow(c);
    auto item = Field::dropdownNameControl(r.billItemId, CompanyField::billItemId, Items::names(),
                                           TS::l(QStringLiteral("Item")));
    // The hook receives the controls of the whole form, which lets a change of item alter the
    // price, frequency, device count and cloud section as well.
    item->validate = &UiGenCompany::_validateBillItemId;
    c << item;
    c << GenControl::dropdown(Maps::billFrequencies(), CompanyField::billFrequency,
                              QString::number(r.billFrequency), TS::l(QStringLiteral("Frequency (every)")));
    Field::finishRow(c);
    Field::beginRow(c);
    auto devices = Field::integerControl(CompanyField::billDeviceCount, TS::l(QStringLiteral("# devices")),
                                         r.billDeviceCount);
    devices->showButtons = true;
    c << devices;
    c << Field::floatControl(CompanyField::billUnitPrice, TS::l(QStringLiteral("Unit price")),
                             r.billUnitPrice);
    Field::finishRow(c);
    Field::beginRow(c);
    c << Field::booleanControl(r.billFree, CompanyField::billFree, TS::l(QStringLiteral("Free")));
    c << Field::floatControl(CompanyField::billDiscount, TS::l(QStringLiteral("Discount")), r.billDiscount);
    Field::finishRow(c);
    c << GenControl::textField(CompanyField::billComment, r.billComment.value_or(QString()),
                               TS::l(QStringLiteral("Comment")),
                               {.isMultiline = true, .maxLength = 200, .maxLines = 3});
    Field::beginRow(c);
    // Dates pass through dateShown on their way into the form and through dateStored on their way
    // back in copyControls; a new date field needs both.
    c << Field::dateControl(dateShown(r.billStart), CompanyField::billStart,
                            TS::l(QStringLiteral("Start billing")));
    c << Field::dateControl(dateShown(r.billStop), CompanyField::billStop,
                            TS::l(QStringLiteral("End billing")));
    Field::finishRow(c);
    Field::finishStick(c);

    Field::addSeparator(c, TS::l(QStringLiteral("Peppol")));
    Field::beginStick(c);
    Field::beginRow(c);
    auto start = Field::dateControl(dateShown(r.peppolStart), CompanyField::peppolStart,
                                    TS::l(QStringLiteral("Start date")));
    // Read-only for the user, yet copyControls still reads this field back, as it does the Peppol
    // identifiers below. Each must therefore be filled from the record, or a save would overwrite
    // the stored value with a blank.
    start->isReadOnly = true;
    c << start;
    // Shows the login in place of the id. copyControls does not read this field; the id stays in
    // the record.
    c << GenControl::textField(CompanyField::peppolStartUser, userLogin(r.peppolStartUserId),
                               TS::l(QStringLiteral("Start user")), {.isReadOnly = true, .maxLength = 30});
    Field::finishRow(c);
    const auto readOnly = [&c](TextKey field, const QString &value, const char *label, int maxLength) {
        c << GenControl::textField(field, value, TS::l(QLatin1String(label)),
                                   {.isReadOnly = true, .maxLength = maxLength});
    };
    readOnly(CompanyField::peppolVatId, r.peppolVatId, "Peppol VAT ID", 40);
    readOnly(CompanyField::peppolNameId, r.peppolNameId, "Peppol Name ID", 40);
    readOnly(CompanyField::peppolIbans, r.peppolIBANs, "IBANs", 200);
    readOnly(CompanyField::peppolIbanIds, r.peppolIBANIds, "Peppol IBAN IDs", 200);
    c << Field::stringControl(CompanyField::peppolReasonBlocked,
                              TS::l(QStringLiteral("Reason to block Peppol (empty means not blocked)")), 100,
                              r.peppolReasonBlocked);
    Field::finishStick(c);

    // This separator's field name marks where _validateBillItemId starts to show or hide controls.
    // It stops at the first field name beginning with "btn", so the child table buttons must come
    // after the section and keep that prefix. A control placed between the two is shown and hidden
    // with the section.
    c << Field::separator(TS::l(QStringLiteral("Cloud storage and email")), CompanyField::sepCloud);
    c << FieldCommon::cloudStorageAndEmail(r);

    Field::beginRow(c);
    for (auto [table, label, field] :
         {std::tuple{"AdminDatabase", "databases", "btnDatabase"},
          std::tuple{"AdminUser", "users", "btnUser"}, std::tuple{"AdminDevice", "devices", "btnDevice"}})
        c << GenControl::buttonChildTable(QLatin1String(table), TS::l(QLatin1String(label)),
                                          {.fieldName = QLatin1String(field)});
    Field::finishRow(c);
    return c;
}

// Adapts the form to the chosen item by changing the controls in place, then asks for them to be
// redrawn. Controls are looked up by name and may be absent, hence the null checks.
QCoro::Task<GenAnswer> UiGenCompany::_validateBillItemId(GenControls c, ScreenContext) {
    const GenAnswer done = GenAnswer::of(GenCommandKind::updateControls);
    const GenControlPtr item = Field::getControl(c, CompanyField::billItemId);
    // Goes on just when the item differs from the one handled last. Without this test, a repeated
    // check on the same item would wipe the price and frequency typed since.
    if (!item || item->value == item->previousValue)
        co_return done;
    item->previousValue = item->value;
    // A cleared dropdown gives an empty code, which leaves the plain labels without catalogue
    // figures.
    const QString code = item->value.isValid() && !item->value.isNull() ? item->value.toString() : QString();
    const GenControlPtr price = Field::getControl(c, CompanyField::billUnitPrice);
    const GenControlPtr frequency = Field::getControl(c, CompanyField::billFrequency);
    QString priceLabel = TS::l(QStringLiteral("Unit price"));
    QString periodLabel = TS::l(QStringLiteral("Frequency"));
    if (!code.isEmpty()) {
        // The labels show the catalogue's defaults for the item.
        const double catalogue = Items::prices().value(code, 0);
        // An item missing from either map counts as 0 there, so the labels can still be built.
        const int every = Items::frequencies().value(code, 0);
        // With a catalogue price of 12.5 and a frequency of 2, the labels read "Unit price
        // ($12.50)" and "Frequency (every quarter)".
        priceLabel = TS::l(QStringLiteral("Unit price ($%1)")).arg(QString::number(catalogue, 'f', 2));
        periodLabel = frequencyLabel(every);
    }
    for (const auto &[control, label] : {std::pair{price, priceLabel}, std::pair{frequency, periodLabel}}) {
        if (control) {
            control->label = label;
            // What was typed for the former item must not carry over to the new one. The
            // catalogue's figures appear in the labels alone and are not copied into the values; a
            // frequency left empty is stored as 0 by copyControls.
            control->value = QString();
        }
    }
    // Just this item keeps the device count that was entered; another item, or none, sets it to 1.
    const bool multi = code == QLatin1String("OV.MULTI");
    if (!multi)
        Field::integerSet(c, CompanyField::billDeviceCount, 1);
    // The cloud storage and e-mail section belongs to customers with several devices.
    const std::optional<qsizetype> from = Field::getControlIndex(c, CompanyField::sepCloud);
    // With the separator at index 40 and the first button at 46, controls 40 to 45 change. A form
    // without the separator starts at c.size(), so the loop does not run.
    for (qsizetype i = from.value_or(c.size()); i < c.size(); ++i) {
        if (c[i]->fieldName.startsWith(QLatin1String("btn")))
            break;
        c[i]->isVisible = multi;
    }
    co_return done;
}

// Writes onto the record it is given, so members without a control here, such as the ids, keep
// their values.
void UiGenCompany::copyControls(const GenControls &c, AdminCompany &r) {
    // The same test as in controlsOf: where the reseller field was not added, the record's
    // reseller is left as it is.
    if (isProductAdministrator())
        r.resellerId = Field::recordGet(c, CompanyField::resellerId);
    r.code = Field::stringGet(c, CompanyField::code);
    r.serialNumber = Field::stringGet(c, CompanyField::serialNumber);
    r.name = Field::stringGet(c, CommonField::name);
    r.email = Field::stringGet(c, CommonField::email);
    r.contact = Field::stringGet(c, CommonField::contact);
    r.phone = Field::stringGet(c, CommonField::phone);
    r.language = Field::dropdownGet(c, CommonField::language);
    r.address = Field::stringGet(c, CommonField::address);
    r.vatCountry = Field::stringGet(c, CommonField::vatCountry);
    r.vatNumber = Field::stringGet(c, CommonField::vatNumber);
    r.comment = Field::stringGet(c, CommonField::companyComment);
    r.billItemId = Field::dropdownGet(c, CompanyField::billItemId);
    bool parsed = false;
    const int frequency = Field::dropdownGet(c, CompanyField::billFrequency).toInt(&parsed);
    // The dropdown holds the frequency as text: "3" is stored as 3, and an empty or non-numeric
    // choice as 0. The member is 8 bits wide, so the codes must stay within -128 to 127.
    r.billFrequency = qint8(parsed ? frequency : 0);
    r.billDeviceCount = qint32(Field::integerGet(c, CompanyField::billDeviceCount));
    r.billUnitPrice = float(Field::floatGet(c, CompanyField::billUnitPrice));
    r.billDiscount = float(Field::floatGet(c, CompanyField::billDiscount));
    r.billFree = Field::booleanGet(c, CompanyField::billFree);
    r.billComment = Field::stringGet(c, CompanyField::billComment);
    r.billStart = dateStored(Field::dateGet(c, CompanyField::billStart));
    r.billStop = dateStored(Field::dateGet(c, CompanyField::billStop));
    r.peppolStart = dateStored(Field::dateGet(c, CompanyField::peppolStart));
    r.peppolVatId = Field::stringGet(c, CompanyField::peppolVatId);
    r.peppolNameId = Field::stringGet(c, CompanyField::peppolNameId);
    r.peppolIBANs = Field::stringGet(c, CompanyField::peppolIbans);
    r.peppolIBANIds = Field::stringGet(c, CompanyField::peppolIbanIds);
    r.peppolReasonBlocked = Field::stringGet(c, CompanyField::peppolReasonBlocked);
    r.cloudStorageProvider = Field::dropdownGet(c, CommonField::cloudStorageProvider);
    r.cloudStorageJson = Field::stringGet(c, CommonField::cloudStorageJson);
    r.emailProvider = Field::dropdownGet(c, CommonField::emailProvider);
    r.emailJson = Field::stringGet(c, CommonField::emailJson);
    // A start date without a known user is credited to whoever is signed in, or to 0 when nobody
    // is. An id of 1 or more is kept, so later saves by other users do not replace the one who
    // started.
    if (r.peppolStart.isValid() && r.peppolStartUserId < 1) {
        const std::optional<AdminUser> user = SessionService::currentUser();
        r.peppolStartUserId = user ? user->externalIntId : 0;
    }
    // Covers a negative id that the step above left alone because there is no valid start date: -1
    // becomes 0, the value used here for no user.
    if (r.peppolStartUserId < 0)
        r.peppolStartUserId = 0;
}

// The first problem found is the one reported, the contact details before the code.
QString UiGenCompany::checkRecord(const AdminCompany &r) const {
    if (QString missing = checkContact(r); !missing.isEmpty())
        return missing;
    if (r.code.isEmpty())
        return TS::l(QStringLiteral("Code is required"));
    return {};
}

// Compares with the local store, not with the cloud, and ignores deleted companies, so their codes
// can be used again. The record itself is not excluded: called for a company already stored, it
// would find that company's own code and report a clash.
QString UiGenCompany::checkNew(const AdminCompany &r) const {
    const bool taken = LocalStoreService::get()
                           .collection<AdminCompany>()
                           .query()
                           .equal("code", r.code)
                           .equal("deleted", false)
                           .findFirst()
                           .has_value();
    return taken ? TS::l(QStringLiteral("There is already a company with the code '%1'")).arg(r.code)
                 : QString();
}

GenCard UiGenCompany::cardOf(const AdminCompany &r) const {
    // Two ids are at work on a card. The local id makes the button names unique across the list,
    // and the SQL id is the parent the child tables are opened for: a company with local id 12 and
    // SQL id 345 gets "btnUser12", opening the users of 345.
    const QString local = QString::number(r.id);
    const qint64 sqlId = r.externalIntId;
    GenControls buttons;
    buttons << DatabaseList::button(sqlId, QStringLiteral("AdminCompany"),
                                    QStringLiteral("btnDatabase") + local);
    buttons << GenControl::buttonChildTable(
        QStringLiteral("AdminUser"), TS::l(QStringLiteral("users")),
        {.fieldName = QStringLiteral("btnUser") + local, .parentId = sqlId});
    buttons << GenControl::buttonChildTable(
        QStringLiteral("AdminDevice"), TS::l(QStringLiteral("devices")),
        {.fieldName = QStringLiteral("btnDevice") + local, .parentId = sqlId});
    return Field::card(r.name, StringTools::concatenate({r.contact, r.email}), r, buttons);
}

QString UiGenCompany::displayOf(const AdminCompany &r) const {
    return r.name;
}

// Under a reseller the list holds that reseller's companies, whatever their names. The condition
// on the name applies just when there is no parent, and leaves out companies whose name is empty.
void UiGenCompany::listFilter(Query<AdminCompany> &query, const GenControls &, qint64 parentId,
                              const QString &) const {
    if (parentId != 0)
        query.equal("resellerId", parentId);
    else
        query.notEqual("name", QString());
}

QList<ListFilter<AdminCompany>> UiGenCompany::filters() const {
    using Filter = ListFilter<AdminCompany>;
    // Each filter joins a key, a label, a function giving the choices and one that adds the chosen
    // value to the query as a condition.
    QList<Filter> all{
        Filter{kLanguageFilter, TS::l(QStringLiteral("Language")), &FieldCommon::languages,
               [](Query<AdminCompany> &query, const QString &choice) { query.equal("language", choice); }}};
    // A reseller sees only its own companies.
    if (isProductAdministrator())
        all.append(Filter{kResellerFilter, TS::l(QStringLiteral("Reseller")), &recordChoices<AdminReseller>,
                          [](Query<AdminCompany> &query, const QString &choice) {
                              // Choices travel as text while the column is a number, hence the
                              // conversion; text that is not a number would become 0.
                              query.equal("resellerId", choice.toLongLong());
                          }});
    all.append(Filter{kFrequencyFilter, TS::l(QStringLiteral("Frequency (every)")),
                      [] { return ListFilters::withoutEmpty(Maps::billFrequencies()); },
                      [](Query<AdminCompany> &query, const QString &choice) {
                          // Compares with the code copyControls stored, so companies saved without
                          // a frequency have 0 here.
                          query.equal("billFrequency", choice.toLongLong());
                      }});
    // Offers a single choice, which is why the function applying it ignores the choice's text.
    all.append(Filter{
        kDatabaseFilter, TS::l(QStringLiteral("Database")),
        [] {
            return GenDropdownItems{{QStringLiteral("none"), TS::l(QStringLiteral("Without a database"))}};
        },
        [](Query<AdminCompany> &query, const QString &) {
            // Matches a database's companyId with the company's SQL id, not its local id, and
            // keeps the companies for which no live database is found.
            query.withoutLive<AdminDatabase>("companyId", "externalIntId");
        }});
    return all;
}

void UiGenCompany::search(Query<AdminCompany> &query, const QString &text) const {
    // A match in one of the three fields is enough. The email is not searched, although the card
    // shows it next to the contact.
    query.containsAny({"name", "code", "contact"}, text);
}
