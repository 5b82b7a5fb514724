/*
 * Builds, reads back and lists the form of a database record that hangs under either a company or
 * a server; the parent's table name tells which kind of id parentId is. Opening the form runs
 * controlsOf over a stored record or over the defaults of newRecordUnder. For a save, linkParent
 * ties the record to a company, copyControls moves the field values into it and remembers a
 * connection problem for checkRecord, and afterStore passes the user checkboxes on to UiGenUser.
 * copyControls therefore has to run before checkRecord on the same screen object.
 */
#include "UiGenDatabase.h"

#include "DatabaseConnection.h"
#include "ModulesPopup.h"
#include "UiGenCompany.h"
#include "UiGenServer.h"
#include "UiGenUser.h"
#include "base/StringTools.h"
#include "generator/FieldCommon.h"
#include "generator/Maps.h"

namespace {
const QString kCompanyTable = QStringLiteral("AdminCompany");
// Joined with a user's externalIntId to name that user's checkbox: user 42 gets the field us_42.
// controlsOf writes the names and afterStore looks them up, so both must build them the same way.
const QString kUserPrefix = QStringLiteral("us_");

// The users of a company, not deleted, by login.
QList<AdminUser> companyUsers(qint64 companyId) {
    // controlsOf and afterStore both go through this query. The second sort on id keeps users with
    // equal logins in a fixed order.
    return LocalStoreService::get()
        .collection<AdminUser>()
        .query()
        .equal("companyId", companyId)
        .equal("deleted", false)
        .orderBy("login", QueryCore::Ascending, true)
        .orderBy("id")
        .find();
}

// Gives an empty text both for no parent and for a parent that is not found, so the titles come
// out the same in both cases. A table other than AdminCompany is read as a server.
QString parentDisplay(qint64 parentId, const QString &parentTableName) {
    if (parentId == 0)
        return {};
    if (parentTableName == kCompanyTable) {
        const std::optional<AdminCompany> company = UiGenCompany::findRecord(parentId);
        return company ? company->name : QString();
    }
    const std::optional<AdminServer> server = UiGenServer::getAdminServer(parentId);
    return server ? server->name : QString();
}
} // namespace

UiGenDatabase::UiGenDatabase() : RecordScreen(QStringLiteral("AdminDatabase")) {}

const RecordScreenTexts &UiGenDatabase::texts() const {
    // The messages are told apart by position, so their order matters. The object is static
    // because a reference to it is returned.
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenDatabase.genFormGetControls: the database externalIntId "),
        QStringLiteral("ERROR: database id "),
        QStringLiteral("ERROR: UiGenDatabase.genFormDelete requires id != 0"),
        QStringLiteral("ERROR: UiGenDatabase.genFormDelete database id "),
        QStringLiteral("AdminDatabase.genListGetCard: database id "),
        QStringLiteral("database id "),
    };
    return texts;
}

void UiGenDatabase::saving(qint64 objectId) const {
    qDebug().noquote() << QStringLiteral("************************* database save ") +
                              QString::number(objectId) + QStringLiteral(" ********************************");
}

QCoro::Task<QString> UiGenDatabase::genFormGetTitle(qint64 objectId, qint64 parentId,
                                                    QString parentTableName) {
    co_return formTitle(objectId, "add database", "modify database", "add database of %1",
                        "modify database of %1", parentDisplay(parentId, parentTableName));
}

QCoro::Task<QString> UiGenDatabase::genListGetTitle(qint64 parentId, QString parentTableName) {
    co_return titled("databases", "databases of %1", parentDisplay(parentId, parentTableName));
}

QCoro::Task<GenControls> UiGenDatabase::genFormGetControls(qint64 objectId, qint64 parentId,
                                                           QString parentTableName) {
    // A new record is built here because its defaults depend on the table of the parent, which
    // newRecord is not given. A stored record goes through the base class.
    if (objectId == 0)
        co_return controlsOf(newRecordUnder(parentId, parentTableName), parentId, parentTableName);
    auto building = RecordScreen::genFormGetControls(objectId, parentId, parentTableName);
    co_return co_await building;
}

AdminDatabase UiGenDatabase::newRecord(qint64) const {
    AdminDatabase database;
    database.resellerId = currentResellerId();
    return database;
}

AdminDatabase UiGenDatabase::newRecordUnder(qint64 parentId, const QString &parentTableName) {
    AdminDatabase database;
    // Stands when the company is not found or the parent is a server; a company that is found
    // replaces it below.
    database.resellerId = currentResellerId();
    database.type = QStringLiteral("peppol");
    if (parentTableName == kCompanyTable) {
        database.companyId = parentId;
        if (const std::optional<AdminCompany> company = UiGenCompany::findRecord(parentId)) {
            database.vatCountry = company->vatCountry;
            database.vatNumber = company->vatNumber;
            // The servers offered are the company's reseller's.
            database.resellerId = company->resellerId;
        }
    } else if (parentId != 0) {
        // Added from a server's list: that server, should the type need one.
        database.serverId = parentId;
    }
    return database;
}

GenControls UiGenDatabase::controlsOf(const AdminDatabase &r, qint64 parentId,
                                      const QString &parentTableName) {
    GenControls c;
    // The dropdown is left out just when parentId is a company id. Below server 7, parentId is 7
    // and the dropdown has to be there, or linkParent would take 7 for the company.
    if (parentTableName != kCompanyTable || parentId == 0) {
        c << UiGenCompany::companyDropdown(r.companyId);
    }
    c << DatabaseConnection::typeControl(r.type);
    c << GenControl::textField(DatabaseField::name, r.name,
                               TS::l(QStringLiteral("Name of the local database")) + QStringLiteral(" *"),
                               {.isNotEmpty = true, .maxLength = 50});
    Field::beginRow(c);
    c << FieldCommon::vatCountry(r.vatCountry) << FieldCommon::vatNumber(r.vatNumber);
    Field::finishRow(c);
    c << ModulesPopup::controls(r.modules);
    c << DatabaseConnection::connectionControls(r);

    Field::addSeparator(c, TS::l(QStringLiteral("Users having access")));
    // Access is looked up by the database's externalIntId, which is still 0 before the first save,
    // so a new database gets a hint in place of checkboxes.
    if (r.companyId != 0 && r.externalIntId != 0) {
        c << Field::textControl(TS::l(QStringLiteral("Select the users who can access the database")));
        Field::beginStick(c);
        for (const AdminUser &user : companyUsers(r.companyId))
            c << Field::booleanControl(UiGenUser::databasesOf(user.externalIntId).contains(r.externalIntId),
                                       kUserPrefix + QString::number(user.externalIntId), user.login);
        Field::finishStick(c);
    } else {
        c << Field::textControl(TS::l(QStringLiteral("Save first the database to add access to the users")));
    }
    return c;
}

QString UiGenDatabase::linkParent(const GenControls &c, AdminDatabase &r, qint64 parentId) const {
    // A form opened below a company has no company dropdown.
    const qint64 companyId = Field::getControl(c, CompanyField::companyId)
                                 ? Field::recordGet(c, CompanyField::companyId)
                                 : parentId;
    // On success this sets both the company and its reseller on the record; for an unknown company
    // it returns the message and leaves the record as it was.
    return UiGenCompany::linkTo(r, companyId);
}

void UiGenDatabase::copyControls(const GenControls &c, AdminDatabase &r) {
    r.name = Field::stringGet(c, DatabaseField::name);
    r.vatCountry = Field::stringGet(c, CommonField::vatCountry);
    r.vatNumber = Field::stringGet(c, CommonField::vatNumber);
    r.modules = ModulesPopup::value(c);
    // Checked with the record's other values, before anything is stored.
    m_connectionProblem = DatabaseConnection::copyConnection(c, r);
}

QString UiGenDatabase::checkRecord(const AdminDatabase &) const {
    // Ignores the record and repeats what the last copyControls stored. Each completed copy
    // overwrites the member, so an earlier problem does not linger once the connection is filled
    // in.
    return m_connectionProblem;
}

void UiGenDatabase::afterStore(const GenControls &c, const AdminDatabase &r) {
    // Walks the users of the company now on the record and hands over the state of a cleared box
    // as well as of a ticked one. A user without a checkbox in the submitted form is passed over;
    // for the first save of a new database that is everyone, since its form had none.
    for (const AdminUser &user : companyUsers(r.companyId))
        if (const GenControlPtr control =
                Field::getControl(c, kUserPrefix + QString::number(user.externalIntId)))
            UiGenUser::updateUserDatabase(user, r, control->value.toBool());
}

GenCard UiGenDatabase::cardOf(const AdminDatabase &r) const {
    // A database whose server is not found passes no server text at all, rather than a label
    // without a name.
    const std::optional<AdminServer> server = UiGenServer::getAdminServer(r.serverId);
    return Field::card(
        r.name,
        StringTools::concatenate(
            {r.type, server ? std::optional(QStringLiteral("Server: ") + server->name) : std::nullopt}),
        r);
}

QString UiGenDatabase::displayOf(const AdminDatabase &r) const {
    return r.name;
}

void UiGenDatabase::listFilter(Query<AdminDatabase> &query, const GenControls &, qint64 parentId,
                               const QString &parentTableName) const {
    if (parentId == 0)
        return;
    // Reads the parent as newRecordUnder does: id 7 with table AdminCompany filters on companyId
    // 7, with another table on serverId 7.
    query.equal(parentTableName == kCompanyTable ? "companyId" : "serverId", parentId);
}

QList<ListFilter<AdminDatabase>> UiGenDatabase::filters() const {
    using Filter = ListFilter<AdminDatabase>;
    static constexpr ChoiceKey kTypeFilter{"type"};
    static constexpr ChoiceKey kServerFilter{"server"};
    // A choice arrives as text. The type is compared as it is, while a server choice such as "12"
    // is turned into the number 12 to match serverId.
    return {Filter{kTypeFilter, TS::l(QStringLiteral("Type of the cloud database")),
                   [] { return ListFilters::withoutEmpty(Maps::dbTypes()); },
                   [](Query<AdminDatabase> &query, const QString &choice) { query.equal("type", choice); }},
            Filter{kServerFilter, TS::l(QStringLiteral("Server")), &recordChoices<AdminServer>,
                   [](Query<AdminDatabase> &query, const QString &choice) {
                       query.equal("serverId", choice.toLongLong());
                   }}};
}

void UiGenDatabase::search(Query<AdminDatabase> &query, const QString &text) const {
    query.contains("name", text);
}
