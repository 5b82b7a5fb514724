#pragma once

#include <QString>

// Renders the user form with its modules pop-up open (user-form-modules.png) and a database form
// whose type asks for a connection (database-form.png), from a sample store of their own in a
// temporary directory.
class UserDatabaseScreenshots {
public:
    static bool render(const QString &directory);
};
