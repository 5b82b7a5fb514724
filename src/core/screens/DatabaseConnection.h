#pragma once

#include "generator/GenControl.h"
#include "model/AdminDatabase.h"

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
