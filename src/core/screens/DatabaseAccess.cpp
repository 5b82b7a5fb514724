/*
 * Builds the searchable lists of database switches on a user's form and stores what was changed
 * there. Opening a list or searching it runs its search source, which queries one page of
 * databases and makes a switch for each. A switch writes its change into the value of the list
 * control, so a change outlives the page it was made on. At the save, the changes of both lists
 * are read back, and each database is looked up again in the same scope before its access is
 * updated.
 */
#include "DatabaseAccess.h"

#include "UiGenUser.h"
#include "base/TS.h"
#include "generator/Field.h"
#include "store/LocalStoreService.h"

namespace {
// The databases not deleted of the user's company, or of the reseller's other companies.
Query<AdminDatabase> inScope(qint64 companyId, qint64 resellerId, DatabaseAccess::Scope scope) {
    Query<AdminDatabase> query = LocalStoreService::get().collection<AdminDatabase>().query();
    query.equal("deleted", false);
    // The user's own company is excluded here, so a database turns up in one of the two lists and
    // not in both.
    if (scope == DatabaseAccess::Scope::otherCompanies)
        query.equal("resellerId", resellerId).notEqual("companyId", companyId);
    else
        query.equal("companyId", companyId);
    return query;
}

QCoro::Task<GenAnswer> noteAccess(QString fieldName, QString databaseName, GenControls controls) {
    const GenControlPtr control = Field::getControl(controls, fieldName);
    qDebug().noquote() << QStringLiteral("Field ") + fieldName + QStringLiteral(" DB ") + databaseName +
                              QStringLiteral(" access = ") +
                              genValueText(control ? control->value : QVariant());
    co_return GenAnswer{};
}

// A switch of one database: on where the user has access, or where the form switched it on.
GenControlPtr accessSwitch(const std::weak_ptr<GenControl> &list, const AdminDatabase &database,
                           bool stored) {
    const QString key = QString::number(database.externalIntId);
    const GenControlPtr owner = list.lock();
    // A pending change wins over the stored access, because a switch is made anew for each page
    // read. With database 42 granted and then switched off, the map holds "42" → false, and a
    // later search that finds 42 again shows it off.
    const QVariantMap changed = owner ? owner->value.toMap() : QVariantMap();
    const bool access = changed.contains(key) ? changed.value(key).toBool() : stored;
    const QString field = DatabaseAccess::switchName(database.externalIntId);
    GenControlPtr control = Field::booleanControl(access, field, database.name);
    // The control owns this closure, so capturing the control itself would be a reference cycle
    // that never frees it.
    const std::weak_ptr<GenControl> self = control;
    const QString name = database.name;
    control->validate = [list, self, key, stored, field, name](GenControls controls, ScreenContext) {
        const GenControlPtr owner = list.lock();
        const GenControlPtr shown = self.lock();
        if (owner && shown) {
            QVariantMap changes = owner->value.toMap();
            // The map keeps differences only: switching back to the stored access removes the
            // entry, and the save has nothing to do for that database.
            if (shown->value.toBool() == stored)
                changes.remove(key);
            else
                changes.insert(key, shown->value.toBool());
            owner->value = changes;
        }
        return noteAccess(field, name, std::move(controls));
    };
    return control;
}
} // namespace

QString DatabaseAccess::listName(Scope scope) {
    return scope == Scope::company ? QStringLiteral("databases") : QStringLiteral("otherDatabases");
}

QString DatabaseAccess::switchName(qint64 databaseId) {
    return QStringLiteral("db_") + QString::number(databaseId);
}

GenControlPtr DatabaseAccess::list(const AdminUser &user, Scope scope) {
    GenControlPtr control =
        GenControl::searchList(listName(scope), TS::l(QStringLiteral("Search databases")), {});
    // The value must be a map from the start: a list that was never touched then yields no changes
    // in store().
    control->initialValue = control->previousValue = control->value = QVariantMap();
    const QSet<qint64> granted = UiGenUser::databasesOf(user.externalIntId);
    const std::weak_ptr<GenControl> list = control;
    // The ids only: the list lives as long as the form, and the user record holds its password.
    const qint64 companyId = user.companyId;
    const qint64 resellerId = user.resellerId;
    // The list is captured weakly for the same reason as in its switches, since it owns this
    // function.
    control->searchSource = [list, companyId, resellerId, scope, granted](const QString &search,
                                                                          qint64 offset, int limit) {
        // Built once for the count and once for the page, so the total covers all matches and is
        // not cut by offset and limit.
        const auto matching = [&] {
            Query<AdminDatabase> query = inScope(companyId, resellerId, scope);
            if (!search.isEmpty())
                query.contains("name", search);
            return query;
        };
        GenSearchPage page;
        page.total = matching().count();
        // The id settles the order of databases with equal names; without it, a page could repeat
        // or skip one of them.
        for (const AdminDatabase &database : matching()
                                                 .orderBy("name", QueryCore::Ascending, true)
                                                 .orderBy("id")
                                                 .offset(offset)
                                                 .limit(limit)
                                                 .find())
            page.controls << accessSwitch(list, database, granted.contains(database.externalIntId));
        return page;
    };
    return control;
}

void DatabaseAccess::store(const GenControls &controls, const AdminUser &user) {
    for (const Scope scope : {Scope::company, Scope::otherCompanies}) {
        const GenControlPtr list = Field::getControl(controls, listName(scope));
        if (!list)
            continue;
        const QVariantMap changes = list->value.toMap();
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            // Looking the database up again drops a change whose database was deleted or left the
            // scope while the form was open.
            const std::optional<AdminDatabase> database =
                inScope(user.companyId, user.resellerId, scope)
                    .equal("externalIntId", change.key().toLongLong())
                    .findFirst();
            if (database)
                UiGenUser::updateUserDatabase(user, *database, change.value().toBool());
        }
    }
}
