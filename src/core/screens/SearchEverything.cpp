/*
 * Runs one search text through the list screens of several tables, one after the other, and
 * gathers the matches in the order of tables(). Each screen does its own matching, names its
 * records and gives the group its title.
 */
#include "SearchEverything.h"

#include "generator/GenListForm.h"

namespace SearchEverything {

QStringList tables() {
    return {QStringLiteral("AdminCompany"), QStringLiteral("AdminReseller"), QStringLiteral("AdminUser"),
            QStringLiteral("AdminDatabase"), QStringLiteral("AdminDevice")};
}

QCoro::Task<QList<Group>> find(QString text, int perKind) {
    QList<Group> groups;
    text = text.trimmed();
    if (text.isEmpty())
        co_return groups;
    for (const QString &table : tables()) {
        // Only one page is read per table, so a perKind above the screen's page size brings no
        // more matches.
        const GenListFormPtr screen = GenListForm::get(table);
        // The first page of the list of all records of that kind, searched.
        auto reading = screen->genListGetCards({}, text, std::nullopt, 0, QString());
        const QList<GenCard> cards = co_await reading;
        Group group{table, {}, {}};
        for (const GenCard &card : cards) {
            // A skipped card does not count towards perKind.
            if (card.id <= 0)
                continue;
            if (group.found.size() == perKind)
                break;
            auto naming = screen->genGetDropdownDisplay(card.id);
            // This text is the record's display name and hides the search text only inside this
            // loop; the next table is still searched with the trimmed parameter.
            const QString text = co_await naming;
            group.found.append({table, card.id, text});
        }
        if (group.found.isEmpty())
            continue;
        auto titling = screen->genListGetTitle(0, QString());
        group.title = co_await titling;
        groups.append(group);
    }
    co_return groups;
}

} // namespace SearchEverything
