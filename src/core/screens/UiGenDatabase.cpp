#include "UiGenDatabase.h"

#include "UiGenCompany.h"
#include "UiGenServer.h"
#include "UiGenUser.h"
#include "base/StringTools.h"
#include "forms/FieldCommon.h"
#include "forms/GenCommand.h"
#include "forms/Maps.h"

namespace {
const QString kCompanyTable = QStringLiteral("AdminCompany");
const QString kUserPrefix = QStringLiteral("us_");
const QString kPasswordPlaceholder = QStringLiteral(";Password={your_password};");

// The eight controls that say how the cloud reaches the database.
const QStringList &connectionFields() {
    static const QStringList fields{
        QStringLiteral("db.server"),           QStringLiteral("db.explain_server"),
        QStringLiteral("db.connectionString"), QStringLiteral("db.explain_connectionString"),
        QStringLiteral("db.password"),         QStringLiteral("db.explain_password"),
        QStringLiteral("db.initialCatalog"),   QStringLiteral("db.explain_initialCatalog")};
    return fields;
}

// The users of a company, not deleted, by login.
QList<AdminUser> companyUsers(qint64 companyId) {
    return LocalStoreService::get()
        .collection<AdminUser>()
        .query()
        .equal("companyId", companyId)
        .equal("deleted", false)
        .orderBy("login", QueryCore::Ascending, true)
        .orderBy("id")
        .find();
}

QCoro::Task<QString> openDatabases(qint64 parentId, QString parentTableName, ScreenContext context) {
    auto opening = GenListForm::openList(std::move(context), parentId, std::move(parentTableName));
    co_await opening;
    co_return QString();
}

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

bool UiGenDatabase::connectionInfoRequired(const QString &type) {
    return type == QLatin1String("dravel") || type == QLatin1String("sql-server");
}

GenControlPtr UiGenDatabase::databasesButton(qint64 parentId, const QString &parentTableName,
                                             const QString &fieldName) {
    return GenControl::buttonFunction(genNamePlural(),
                                      [parentId, parentTableName](GenControls, ScreenContext context) {
                                          return openDatabases(parentId, parentTableName, std::move(context));
                                      },
                                      {.fieldName = fieldName});
}

void UiGenDatabase::saving(qint64 objectId) const {
    qDebug().noquote() << QStringLiteral("************************* database save ") +
                              QString::number(objectId) + QStringLiteral(" ********************************");
}

QCoro::Task<QString> UiGenDatabase::genFormGetTitle(qint64 objectId, qint64 parentId,
                                                    QString parentTableName) {
    co_return TS::l(objectId != 0 ? QStringLiteral("modify") : QStringLiteral("add")) + QLatin1Char(' ') +
        genNameSingular() + ofSuffix(parentDisplay(parentId, parentTableName));
}

QCoro::Task<QString> UiGenDatabase::genListGetTitle(qint64 parentId, QString parentTableName) {
    co_return genNamePlural() + ofSuffix(parentDisplay(parentId, parentTableName));
}

QCoro::Task<GenControls> UiGenDatabase::genFormGetControls(qint64 objectId, qint64 parentId,
                                                           QString parentTableName) {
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
    if (parentTableName != kCompanyTable || parentId == 0) {
        auto company = GenControl::dropdown(std::nullopt, QStringLiteral("companyId"), QVariant(r.companyId),
                                            TS::l(QStringLiteral("Company")) + QStringLiteral(" *"),
                                            {.isNotEmpty = true});
        company->childTableName = kCompanyTable;
        c << company;
    }
    auto type = Field::dropdownNameControl(
        r.type.isEmpty() ? QStringLiteral("peppol") : r.type, QStringLiteral("db.type"), Maps::dbTypes(),
        TS::l(QStringLiteral("Type of the cloud database")) + QStringLiteral(" *"));
    type->isNotEmpty = true;
    type->validate = &UiGenDatabase::_validateType;
    c << type;
    c << GenControl::textField(QStringLiteral("db.name"), r.name,
                               TS::l(QStringLiteral("Name of the local database")) + QStringLiteral(" *"),
                               {.isNotEmpty = true, .maxLength = 50});
    Field::beginRow(c);
    c << FieldCommon::vatCountry(r.vatCountry) << FieldCommon::vatNumber(r.vatNumber);
    Field::finishRow(c);
    c << UiGenUser::modulesControls(r.modules);

    GenDropdownItems servers{{QStringLiteral("0"), TS::l(QStringLiteral("none"))}};
    for (const AdminServer &server : LocalStoreService::get()
                                         .collection<AdminServer>()
                                         .query()
                                         .equal("resellerId", r.resellerId)
                                         .equal("deleted", false)
                                         .orderBy("name", QueryCore::Ascending, true)
                                         .orderBy("id")
                                         .find())
        servers << std::pair{QString::number(server.externalIntId), server.name};
    c << Field::dropdownNameControl(QString::number(r.serverId), QStringLiteral("db.server"), servers,
                                    TS::l(QStringLiteral("Server")));
    c << Field::explanations(
        TS::l(QStringLiteral(
            "Server is optional if you define the connection string and password here under.")),
        QStringLiteral("db.explain_server"));
    c << GenControl::textField(QStringLiteral("db.connectionString"), r.connectionString,
                               TS::l(QStringLiteral("Connection string to the cloud database")),
                               {.isMultiline = true, .maxLength = 1000, .maxLines = 8});
    c << Field::explanations(
        TS::l(QStringLiteral("Connection string is optional if the server is defined.")) + QLatin1Char('\n') +
            TS::l(QStringLiteral("Replace the password in the connection string by \"{your_password}\"")),
        QStringLiteral("db.explain_connectionString"));
    auto password =
        GenControl::textField(QStringLiteral("db.password"), r.password,
                              TS::l(QStringLiteral("Password")) + QStringLiteral(" (") +
                                  TS::l(QStringLiteral("required for")) + QStringLiteral(" dravel)"),
                              {.maxLength = 50});
    password->isPassword = true;
    c << password;
    c << Field::explanations(TS::l(QStringLiteral("Password is optional if the server is defined.")),
                             QStringLiteral("db.explain_password"));
    c << Field::stringControl(QStringLiteral("db.initialCatalog"),
                              TS::l(QStringLiteral("Database name in the cloud")), 50, r.initialCatalog);
    c << Field::explanations(
        TS::l(QStringLiteral("You can replace the database name after \"Initial Catalog=\" "
                             "in the connection string by \"{initial_catalog}\"")),
        QStringLiteral("db.explain_initialCatalog"));
    const bool connection = connectionInfoRequired(r.type);
    for (const QString &field : connectionFields())
        Field::getControl(c, field)->isVisible = connection;

    Field::addSeparator(c, TS::l(QStringLiteral("Users having access")));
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

QCoro::Task<QString> UiGenDatabase::_validateType(GenControls controls, ScreenContext) {
    const bool connection = connectionInfoRequired(Field::dropdownGet(controls, QStringLiteral("db.type")));
    for (const QString &field : connectionFields())
        if (const GenControlPtr control = Field::getControl(controls, field))
            control->isVisible = connection;
    co_return GenCommand::token(GenCommand::updateControls);
}

QString UiGenDatabase::linkParent(const GenControls &c, AdminDatabase &r, qint64 parentId) const {
    const qint64 companyId = Field::getControl(c, QStringLiteral("companyId"))
                                 ? Field::getControlValue(c, QStringLiteral("companyId")).toLongLong()
                                 : parentId;
    const std::optional<AdminCompany> company = UiGenCompany::findRecord(companyId);
    if (!company)
        return TS::l(QStringLiteral("company not defined"));
    r.companyId = companyId;
    r.resellerId = company->resellerId;
    return {};
}

void UiGenDatabase::copyControls(const GenControls &c, AdminDatabase &r) {
    r.type = Field::dropdownGet(c, QStringLiteral("db.type"));
    r.name = Field::stringGet(c, QStringLiteral("db.name"));
    r.vatCountry = Field::stringGet(c, QStringLiteral("vatCountry"));
    r.vatNumber = Field::stringGet(c, QStringLiteral("vatNumber"));
    r.modules = Field::getControlValue(c, QStringLiteral("popupModules")).toString();
    if (connectionInfoRequired(r.type)) {
        bool parsed = false;
        const qint64 serverId = Field::dropdownGet(c, QStringLiteral("db.server")).toLongLong(&parsed);
        r.serverId = parsed ? serverId : 0;
        r.connectionString = Field::stringGet(c, QStringLiteral("db.connectionString"));
        r.password = Field::stringGet(c, QStringLiteral("db.password"));
        r.initialCatalog = Field::stringGet(c, QStringLiteral("db.initialCatalog"));
    } else {
        // Reached without a server of its own: the default one, no connection of its own.
        r.serverId = 1;
        r.connectionString.clear();
        r.password.clear();
        r.initialCatalog = r.name;
    }
}

QString UiGenDatabase::checkRecord(const AdminDatabase &r) const {
    if (!connectionInfoRequired(r.type))
        return {};
    if (r.serverId == 0) {
        if (r.connectionString.isEmpty())
            return TS::l(
                QStringLiteral("You have to define a connection string if you do not define a server"));
        if (!r.connectionString.contains(kPasswordPlaceholder))
            return TS::l(QStringLiteral("The connection string should contain \"")) + kPasswordPlaceholder +
                   QLatin1Char('"');
        if (r.password.isEmpty())
            return TS::l(QStringLiteral("You have to define a password if you do not define a server"));
        return {};
    }
    // A server deleted since it was chosen reaches nothing.
    if (!UiGenServer::getAdminServer(r.serverId))
        return TS::l(
            QStringLiteral("The server of the database does not exist any more: choose another server "
                           "or none"));
    if (r.initialCatalog.isEmpty())
        return TS::l(
            QStringLiteral("The \"database name in the cloud\" has to be defined if server is defined"));
    return {};
}

void UiGenDatabase::afterStore(const GenControls &c, const AdminDatabase &r) {
    for (const AdminUser &user : companyUsers(r.companyId))
        if (const GenControlPtr control =
                Field::getControl(c, kUserPrefix + QString::number(user.externalIntId)))
            UiGenUser::updateUserDatabase(user, r, control->value.toBool());
}

GenCard UiGenDatabase::cardOf(const AdminDatabase &r) const {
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
    query.equal(parentTableName == kCompanyTable ? "companyId" : "serverId", parentId);
}

void UiGenDatabase::search(Query<AdminDatabase> &query, const QString &text) const {
    query.contains("name", text);
}
