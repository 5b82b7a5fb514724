/*
 * Fills in what a record screen needs for servers: the form, the copy back into the record, the
 * checks, the cards and the list queries. controlsOf turns a record into controls; linkParent,
 * copyControls and checkRecord take the edited values the other way, and the two that can refuse
 * return the message, or an empty string when all is well. A parentId of 0 means that no reseller
 * was given, so the form asks for one and the cards name it. Cards pass the connection string
 * through withoutPassword.
 */
#include "UiGenServer.h"

#include "DatabaseList.h"
#include "UiGenCompany.h"
#include "UiGenReseller.h"
#include "base/StringTools.h"
#include "generator/Field.h"

#include <QRegularExpression>

namespace {
// Both semicolons belong to the text that checkRecord looks for, and the search is case-sensitive.
// A connection string ending in "Password={your_password}" without a closing ";" is therefore
// refused.
const QString kPasswordPlaceholder = QStringLiteral(";Password={your_password};");
const QString kCatalogPlaceholder = QStringLiteral(";Initial Catalog={initial_catalog};");
} // namespace

UiGenServer::UiGenServer() : RecordScreen(QStringLiteral("AdminServer")) {}

const RecordScreenTexts &UiGenServer::texts() const {
    // Filled by position, so the strings must keep the order of the members of RecordScreenTexts.
    // Being static, the object outlives the call and the returned reference stays valid.
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenServer.genFormGetControls: the server externalIntId "),
        QStringLiteral("ERROR: server id "),
        QStringLiteral("ERROR: UiGenServer.genFormDelete requires externalIntId != 0"),
        QStringLiteral("ERROR: UiGenServer.genFormDelete server externalIntId "),
        QStringLiteral("AdminServer.genListGetCard: server id "),
        QStringLiteral("server externalIntId "),
    };
    return texts;
}

std::optional<AdminServer> UiGenServer::getAdminServer(qint64 externalIntId) {
    std::optional<AdminServer> server = findRecord(externalIntId);
    // A record marked deleted is turned into "not found" here, so that callers have one case to
    // test instead of two.
    if (server && server->deleted)
        return std::nullopt;
    return server;
}

std::optional<AdminServer> UiGenServer::lookUp(qint64 externalIntId) const {
    return getAdminServer(externalIntId);
}

// Copies the string piece by piece and swaps only the values: "Server=a;PWD=x1;Database=b" becomes
// "Server=a;PWD=********;Database=b".
QString UiGenServer::withoutPassword(const QString &connectionString) {
    // "Password=" or "Pwd=" up to the next ";" (or the end), whatever the case.
    static const QRegularExpression password(QStringLiteral("(^|;)(\\s*(?:password|pwd)\\s*=)([^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString shown;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = password.globalMatch(connectionString); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Group 3 is the value alone, so this piece ends with the key and its "=", in the spelling
        // of the original.
        shown += connectionString.mid(from, match.capturedStart(3) - from);
        // The placeholder must match exactly to stay. Any other value, even an empty one, gives
        // the same eight asterisks, whatever its length.
        shown += match.captured(3) == QLatin1String("{your_password}") ? match.captured(3)
                                                                       : QStringLiteral("********");
        // The ";" after the value is not part of the match. It is copied with the next piece and
        // can also open the next match, as in "Password=a;Pwd=b".
        from = match.capturedEnd(3);
    }
    // Without a match, from is still 0 and the whole string comes back unchanged.
    return shown + connectionString.mid(from);
}

void UiGenServer::saving(qint64 objectId) const {
    qDebug().noquote() << QStringLiteral("************************* server save ") +
                              QString::number(objectId) + QStringLiteral(" ********************************");
}

QCoro::Task<QString> UiGenServer::genFormGetTitle(qint64 objectId, qint64 parentId, QString) {
    co_return formTitle(objectId, "add server", "modify server", "add server of %1", "modify server of %1",
                        UiGenCompany::resellerName(parentId));
}

QCoro::Task<QString> UiGenServer::genListGetTitle(qint64 parentId, QString) {
    co_return titled("servers", "servers of %1", UiGenCompany::resellerName(parentId));
}

AdminServer UiGenServer::newRecord(qint64) const {
    AdminServer server;
    // Gives the reseller dropdown of controlsOf a value to start from; linkParent sets the field
    // anew from the parent or from the dropdown.
    server.resellerId = currentResellerId();
    return server;
}

GenControls UiGenServer::controlsOf(const AdminServer &r, qint64 parentId, const QString &) {
    GenControls c;
    // linkParent reads this dropdown under the same condition, so the two tests must change
    // together.
    if (parentId == 0) {
        auto reseller = GenControl::dropdown(std::nullopt, ServerField::resellerId, QVariant(r.resellerId),
                                             TS::l(QStringLiteral("Reseller")) + QStringLiteral(" *"),
                                             {.isNotEmpty = true});
        reseller->childTableName = QStringLiteral("AdminReseller");
        c << reseller;
    }
    c << GenControl::textField(ServerField::name, r.name,
                               TS::l(QStringLiteral("Name of the cloud server (free text)")) +
                                   QStringLiteral(" *"),
                               {.isNotEmpty = true, .maxLength = 50});
    c << GenControl::textField(ServerField::connectionString, r.connectionString,
                               TS::l(QStringLiteral("Connection string to the cloud server")),
                               {.isMultiline = true, .isNotEmpty = true, .maxLength = 1000, .maxLines = 8});
    // These two explanations announce what checkRecord insists on: both placeholders in the
    // connection string.
    c << Field::explanations(
        TS::l(QStringLiteral("Replace the password in the connection string by \"{your_password}\"")));
    c << Field::explanations(TS::l(QStringLiteral("Replace the database name after \"Initial Catalog=\" in "
                                                  "the connection string by \"{initial_catalog}\"")));
    // The password has a field of its own because the connection string must carry the placeholder
    // in its place.
    auto password = GenControl::textField(ServerField::password, r.password,
                                          TS::l(QStringLiteral("Password (required for dravel)")),
                                          {.isNotEmpty = true, .maxLength = 50});
    password->isPassword = true;
    c << password;
    c << GenControl::buttonChildTable(DatabaseList::tableName, DatabaseList::title(),
                                      {.fieldName = QStringLiteral("btnDatabase")});
    return c;
}

QString UiGenServer::linkParent(const GenControls &c, AdminServer &r, qint64 parentId) const {
    // With a parent the form has no reseller control to read, so the parent's id is used directly.
    const qint64 resellerId = parentId != 0 ? parentId : Field::recordGet(c, ServerField::resellerId);
    // The reseller is looked up before anything is written: an id that finds none leaves the
    // record as it was and returns the message.
    const std::optional<AdminReseller> reseller = UiGenReseller::findRecord(resellerId);
    if (!reseller)
        return TS::l(QStringLiteral("reseller not defined"));
    r.resellerId = reseller->resellerId;
    return {};
}

void UiGenServer::copyControls(const GenControls &c, AdminServer &r) {
    r.name = Field::stringGet(c, ServerField::name);
    r.connectionString = Field::stringGet(c, ServerField::connectionString);
    r.password = Field::stringGet(c, ServerField::password);
}

// The first failure is the one reported, so a user with several mistakes sees them one at a time.
QString UiGenServer::checkRecord(const AdminServer &r) const {
    if (r.connectionString.isEmpty())
        return TS::l(QStringLiteral("You have to define a connection string"));
    for (const QString &placeholder : {kPasswordPlaceholder, kCatalogPlaceholder})
        if (!r.connectionString.contains(placeholder))
            return TS::l(QStringLiteral("The connection string should contain \"%1\"")).arg(placeholder);
    if (r.password.isEmpty())
        return TS::l(QStringLiteral("You have to define a password"));
    return {};
}

GenCard UiGenServer::cardOf(const AdminServer &r) const {
    // Passing the record's own reseller as the parent leaves the reseller's name off the card.
    return cardInList(r, r.resellerId);
}

GenCard UiGenServer::cardInList(const AdminServer &r, qint64 parentId) const {
    // The name is looked up only for a list that mixes resellers; under one reseller it would
    // repeat on each card.
    const QString reseller = parentId == 0 ? UiGenReseller().getDropdownDisplay(r.resellerId) : QString();
    // The button leads to the databases by externalIntId, while its field name ends in the row id,
    // so that the buttons of different cards keep different names.
    GenControls buttons{DatabaseList::button(r.externalIntId, QStringLiteral("AdminServer"),
                                             QStringLiteral("btnDatabase") + QString::number(r.id))};
    return Field::card(StringTools::concatenate({r.name, reseller}), withoutPassword(r.connectionString), r,
                       buttons);
}

QString UiGenServer::displayOf(const AdminServer &r) const {
    return r.name;
}

void UiGenServer::listFilter(Query<AdminServer> &query, const GenControls &, qint64 parentId,
                             const QString &) const {
    if (parentId != 0)
        query.equal("resellerId", parentId);
}

QList<ListFilter<AdminServer>> UiGenServer::filters() const {
    static constexpr ChoiceKey kResellerFilter{"reseller"};
    // A reseller sees only its own servers.
    const std::optional<AdminUser> user = SessionService::currentUser();
    // With nobody signed in the filter is left out as well.
    if (!user || user->role != UiGenCompany::kProductAdministrator)
        return {};
    return {ListFilter<AdminServer>{kResellerFilter, TS::l(QStringLiteral("Reseller")),
                                    &recordChoices<AdminReseller>,
                                    [](Query<AdminServer> &query, const QString &choice) {
                                        // The choice arrives as text; one that is no number would
                                        // convert to 0 and search for reseller 0.
                                        query.equal("resellerId", choice.toLongLong());
                                    }}};
}

void UiGenServer::search(Query<AdminServer> &query, const QString &text) const {
    // Only the name is searched, so a search never matches on text that the card masks.
    query.contains("name", text);
}
