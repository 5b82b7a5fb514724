#include "DatabaseConnection.h"

#include "base/TS.h"
#include "generator/Field.h"
#include "generator/GenAnswer.h"
#include "generator/Maps.h"
#include "model/AdminServer.h"
#include "store/LocalStoreService.h"

namespace {
const QString kType = QStringLiteral("db.type");
const QString kServer = QStringLiteral("db.server");
const QString kConnectionString = QStringLiteral("db.connectionString");
const QString kPassword = QStringLiteral("db.password");
const QString kInitialCatalog = QStringLiteral("db.initialCatalog");
const char *const kPasswordPlaceholder = ";Password={your_password};";

const QStringList &connectionFields() {
    static const QStringList fields{kServer,           QStringLiteral("db.explain_server"),
                                    kConnectionString, QStringLiteral("db.explain_connectionString"),
                                    kPassword,         QStringLiteral("db.explain_password"),
                                    kInitialCatalog,   QStringLiteral("db.explain_initialCatalog")};
    return fields;
}

GenDropdownItems servers(qint64 resellerId) {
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

bool DatabaseConnection::connectionInfoRequired(const QString &type) {
    return type == QLatin1String("dravel") || type == QLatin1String("sql-server");
}

GenControlPtr DatabaseConnection::typeControl(const QString &type) {
    return GenControl::dropdown(Maps::dbTypes(), kType, type.isEmpty() ? QStringLiteral("peppol") : type,
                                TS::l(QStringLiteral("Type of the cloud database")) + QStringLiteral(" *"),
                                {.dropdownDisplayControl = GenDropdownDisplay::name,
                                 .dropdownDisplayList = GenDropdownDisplay::name,
                                 .isNotEmpty = true,
                                 .validate = &DatabaseConnection::validateType});
}

QCoro::Task<GenAnswer> DatabaseConnection::validateType(GenControls controls, ScreenContext) {
    const bool shown = connectionInfoRequired(Field::getControlValue(controls, kType).toString());
    for (const QString &field : connectionFields())
        if (const GenControlPtr control = Field::getControl(controls, field))
            control->isVisible = shown;
    co_return GenAnswer::of(GenCommandKind::updateControls);
}

GenControls DatabaseConnection::connectionControls(const AdminDatabase &d) {
    GenControls c;
    c << GenControl::dropdown(servers(d.resellerId), kServer, QString::number(d.serverId),
                              TS::l(QStringLiteral("Server")),
                              {.dropdownDisplayControl = GenDropdownDisplay::name,
                               .dropdownDisplayList = GenDropdownDisplay::name});
    c << Field::explanations(
        TS::l(QStringLiteral(
            "Server is optional if you define the connection string and password here under.")),
        QStringLiteral("db.explain_server"));
    c << GenControl::textField(kConnectionString, d.connectionString,
                               TS::l(QStringLiteral("Connection string to the cloud database")),
                               {.isMultiline = true, .maxLength = 1000, .maxLines = 8});
    c << Field::explanations(
        TS::l(QStringLiteral("Connection string is optional if the server is defined.")) + QLatin1Char('\n') +
            TS::l(QStringLiteral("Replace the password in the connection string by \"{your_password}\"")),
        QStringLiteral("db.explain_connectionString"));
    auto password =
        GenControl::textField(kPassword, d.password,
                              TS::l(QStringLiteral("Password")) + QStringLiteral(" (") +
                                  TS::l(QStringLiteral("required for")) + QStringLiteral(" dravel)"),
                              {.maxLength = 50});
    password->isPassword = true;
    c << password;
    c << Field::explanations(TS::l(QStringLiteral("Password is optional if the server is defined.")),
                             QStringLiteral("db.explain_password"));
    c << GenControl::textField(kInitialCatalog, d.initialCatalog,
                               TS::l(QStringLiteral("Database name in the cloud")), {.maxLength = 50});
    c << Field::explanations(
        TS::l(QStringLiteral("You can replace the database name after \"Initial Catalog=\" in "
                             "the connection string by \"{initial_catalog}\"")),
        QStringLiteral("db.explain_initialCatalog"));
    const bool shown = connectionInfoRequired(d.type.isEmpty() ? QStringLiteral("peppol") : d.type);
    for (const GenControlPtr &control : c)
        control->isVisible = shown;
    return c;
}

QString DatabaseConnection::copyConnection(const GenControls &c, AdminDatabase &d) {
    d.type = Field::dropdownGet(c, kType);
    if (!connectionInfoRequired(d.type)) {
        d.serverId = 1;
        d.connectionString.clear();
        d.password.clear();
        d.initialCatalog = d.name;
        return {};
    }
    bool parsed = false;
    const qint64 server = Field::dropdownGet(c, kServer).toLongLong(&parsed);
    d.serverId = parsed ? server : 0;
    d.connectionString = Field::stringGet(c, kConnectionString);
    d.password = Field::stringGet(c, kPassword);
    d.initialCatalog = Field::stringGet(c, kInitialCatalog);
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
