#pragma once

#include "generator/FieldKey.h"
#include "generator/GenControl.h"
#include "model/AdminDatabase.h"

// The fields of a database's form (the database screen's, and the new-customer form's part of it)
// besides the VAT fields (CommonField) and the modules (ModulesPopup).
namespace DatabaseField {
inline constexpr ChoiceKey type{"db.type"};
inline constexpr TextKey name{"db.name"};
inline constexpr ChoiceKey server{"db.server"};
inline constexpr TextKey connectionString{"db.connectionString"};
inline constexpr TextKey password{"db.password"};
inline constexpr TextKey initialCatalog{"db.initialCatalog"};
// The explanation below each of the four connection fields.
inline constexpr MarkKey explainServer{"db.explain_server"};
inline constexpr MarkKey explainConnectionString{"db.explain_connectionString"};
inline constexpr MarkKey explainPassword{"db.explain_password"};
inline constexpr MarkKey explainInitialCatalog{"db.explain_initialCatalog"};
} // namespace DatabaseField

// How the cloud reaches a customer database: its type, and for the types that need it a registered
// server or a connection string and password of its own. The connection controls are shown only
// for those types.
class DatabaseConnection {
public:
    static bool connectionInfoRequired(const QString &type);

    // The type dropdown "db.type" ("peppol" when empty); choosing a type shows or hides the
    // connection controls.
    static GenControlPtr typeControl(const QString &type);
    static QCoro::Task<GenAnswer> validateType(GenControls controls, ScreenContext context);
    // The eight connection controls; the server dropdown offers the reseller's servers.
    static GenControls connectionControls(const AdminDatabase &database);

    // Copies the type and the connection information from the controls into the database (the
    // name must already be in it); answers the message for what is missing, or "".
    static QString copyConnection(const GenControls &controls, AdminDatabase &database);
};
