/*
 * Builds the form controls that say how a database is reached, and copies their values back into
 * the record. The type decides everything: two types need connection information, and for the
 * others the connection controls are hidden and fixed values are stored. Choosing a type runs
 * validateType, which switches the visibility of controls that connectionControls made earlier. At
 * the save, copyConnection reads the type first, then the other fields, and answers with a message
 * when they don't suffice.
 */
#include "DatabaseConnection.h"

#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenAnswer.h"
#include "generator/Maps.h"
#include "model/AdminServer.h"
#include "store/LocalStoreService.h"

namespace {
// Matched as a whole, with both semicolons: a connection string that ends in
// "Password={your_password}" without the last semicolon is refused by copyConnection.
const char *const kPasswordPlaceholder = ";Password={your_password};";

// The controls that appear and disappear with the type. A control added to connectionControls has
// to be listed here too, or it keeps the visibility it had when the form was built.
const QStringList &connectionFields() {
    using namespace DatabaseField;
    static const QStringList fields{server,   explainServer,   connectionString, explainConnectionString,
                                    password, explainPassword, initialCatalog,   explainInitialCatalog};
    return fields;
}

GenDropdownItems servers(qint64 resellerId) {
    // The id "0" stands for no server; copyConnection then asks for a connection string and a
    // password instead.
    GenDropdownItems items{{QStringLiteral("0"), TS::l(QStringLiteral("none"))}};
    const QList<AdminServer> found = LocalStoreService::get()
                                         .collection<AdminServer>()
                                         .query()
                                         .equal("resellerId", resellerId)
                                         .equal("deleted", false)
                                         .orderBy("name", QueryCore::Ascending, true)
                                         .find();
    for (const AdminServer &server : found)
        items.append({QString::number(server.externalIntId), server.name});
    return items;
}
} // namespace

// The single test for both showing the controls and requiring their values, so a hidden field is
// never demanded from the user.
bool DatabaseConnection::connectionInfoRequired(const QString &type) {
    return type == QLatin1String("dravel") || type == QLatin1String("sql-server");
}

GenControlPtr DatabaseConnection::typeControl(const QString &type) {
    return GenControl::dropdown(Maps::dbTypes(), DatabaseField::type,
                                type.isEmpty() ? QStringLiteral("peppol") : type,
                                TS::l(QStringLiteral("Type of the cloud database")) + QStringLiteral(" *"),
                                {.dropdownDisplayControl = GenDropdownDisplay::name,
                                 .dropdownDisplayList = GenDropdownDisplay::name,
                                 .isNotEmpty = true,
                                 .validate = &DatabaseConnection::validateType});
}

QCoro::Task<GenAnswer> DatabaseConnection::validateType(GenControls controls, ScreenContext) {
    const bool shown = connectionInfoRequired(Field::dropdownGet(controls, DatabaseField::type));
    // A form may lack some of these controls; those are skipped. Only the visibility changes, so
    // text already entered is still there when the user switches back to a type that needs it.
    for (const QString &field : connectionFields())
        if (const GenControlPtr control = Field::getControl(controls, field))
            control->isVisible = shown;
    co_return GenAnswer::of(GenCommandKind::updateControls);
}

GenControls DatabaseConnection::connectionControls(const AdminDatabase &d) {
    GenControls c;
    // The stored server id is the selected key, so a database with serverId 0 starts on "none".
    c << GenControl::dropdown(servers(d.resellerId), DatabaseField::server, QString::number(d.serverId),
                              TS::l(QStringLiteral("Server")),
                              {.dropdownDisplayControl = GenDropdownDisplay::name,
                               .dropdownDisplayList = GenDropdownDisplay::name});
    c << Field::explanations(
        TS::l(QStringLiteral(
            "Server is optional if you define the connection string and password here under.")),
        DatabaseField::explainServer);
    c << GenControl::textField(DatabaseField::connectionString, d.connectionString,
                               TS::l(QStringLiteral("Connection string to the cloud database")),
                               {.isMultiline = true, .maxLength = 1000, .maxLines = 8});
    c << Field::explanations(
        TS::l(QStringLiteral("Connection string is optional if the server is defined.")) + QLatin1Char('\n') +
            TS::l(QStringLiteral("Replace the password in the connection string by \"{your_password}\"")),
        DatabaseField::explainConnectionString);
    auto password =
        GenControl::textField(DatabaseField::password, d.password,
                              TS::l(QStringLiteral("Password (required for dravel)")), {.maxLength = 50});
    password->isPassword = true;
    c << password;
    c << Field::explanations(TS::l(QStringLiteral("Password is optional if the server is defined.")),
                             DatabaseField::explainPassword);
    c << GenControl::textField(DatabaseField::initialCatalog, d.initialCatalog,
                               TS::l(QStringLiteral("Database name in the cloud")), {.maxLength = 50});
    c << Field::explanations(
        TS::l(QStringLiteral("You can replace the database name after \"Initial Catalog=\" in "
                             "the connection string by \"{initial_catalog}\"")),
        DatabaseField::explainInitialCatalog);
    // An empty type counts as "peppol", the same default as in typeControl, so that the dropdown
    // and the visibility of these controls agree when the form opens.
    const bool shown = connectionInfoRequired(d.type.isEmpty() ? QStringLiteral("peppol") : d.type);
    for (const GenControlPtr &control : c)
        control->isVisible = shown;
    return c;
}

// The record is filled before it is checked: when a message comes back, the database already holds
// the rejected values and must not be stored.
QString DatabaseConnection::copyConnection(const GenControls &c, AdminDatabase &d) {
    d.type = Field::dropdownGet(c, DatabaseField::type);
    if (!connectionInfoRequired(d.type)) {
        // Whatever was typed into the now hidden controls is dropped. The catalog takes the
        // database's name, which is why the name has to be set before this call.
        d.serverId = 1;
        d.connectionString.clear();
        d.password.clear();
        d.initialCatalog = d.name;
        return {};
    }
    bool parsed = false;
    const qint64 server = Field::dropdownGet(c, DatabaseField::server).toLongLong(&parsed);
    // A choice that isn't a number counts as no server, so the checks for a connection of its own
    // apply.
    d.serverId = parsed ? server : 0;
    d.connectionString = Field::stringGet(c, DatabaseField::connectionString);
    d.password = Field::stringGet(c, DatabaseField::password);
    d.initialCatalog = Field::stringGet(c, DatabaseField::initialCatalog);
    // Without a server, three things are needed in turn: a connection string, the password
    // placeholder in it, and the password. With a server, the catalog name is required and the
    // server must still exist; the connection string and password may stay empty. Server "7" with
    // an empty catalog therefore gets the message about the database name.
    if (d.serverId == 0) {
        if (d.connectionString.isEmpty())
            return TS::l(
                QStringLiteral("You have to define a connection string if you do not define a server"));
        if (!d.connectionString.contains(QLatin1String(kPasswordPlaceholder)))
            return TS::l(
                QStringLiteral("The connection string should contain \";Password={your_password};\""));
        if (d.password.isEmpty())
            return TS::l(QStringLiteral("You have to define a password if you do not define a server"));
    } else if (d.initialCatalog.isEmpty()) {
        return TS::l(
            QStringLiteral("The \"database name in the cloud\" has to be defined if server is defined"));
    } else if (!LocalStoreService::get()
                    .collection<AdminServer>()
                    .query()
                    .equal("externalIntId", d.serverId)
                    .equal("deleted", false)
                    .findFirst()) {
        // A server deleted since it was chosen reaches nothing.
        return TS::l(QStringLiteral(
            "The server of the database does not exist any more: choose another server or none"));
    }
    return {};
}
