#pragma once

#include "generator/GenControl.h"
#include "model/AdminUser.h"

// A user's access to databases on the user form: one switch per database of the user's company,
// and one per database of the reseller's other companies. A reseller may have thousands, so each
// is a searched list that makes the switches of one page at a time; the switches changed live in
// the list control's value (database SQL id → access) until the save stores them.
class DatabaseAccess {
public:
    enum class Scope { company, otherCompanies };

    // The list of the scope's databases, by name, for a stored user.
    static GenControlPtr list(const AdminUser &user, Scope scope);
    // Stores the access that the form's lists changed; databases outside a list's scope are left alone.
    static void store(const GenControls &controls, const AdminUser &user);

    // The field names of the lists and of their switches.
    static QString listName(Scope scope);
    static QString switchName(qint64 databaseId);
};
