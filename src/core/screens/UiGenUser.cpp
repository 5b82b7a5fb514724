/*
 * Fills in what a record screen needs for users, and adds password generation, the credentials
 * email and the granting of databases. linkParent and copyControls fill the record from the form,
 * and checkRecord relies on both, since it tests the company as well as the typed fields. Database
 * access is kept in AdminUserDatabase links, which are marked deleted instead of being removed and
 * are found by the externalIntId of user and database. A parentId of 0 means that no company was
 * given: the form then asks for one and the cards name it. One role table serves the form and the
 * list filter.
 */
#include "UiGenUser.h"

#include "DatabaseAccess.h"
#include "ModulesPopup.h"
#include "UiGenCompany.h"
#include "base/StringTools.h"
#include "generator/BrandColors.h"
#include "generator/EmailService.h"
#include "generator/FieldCommon.h"
#include "generator/GenAnswer.h"
#include "generator/UiHost.h"
#include "model/Module.h"

#include <QRandomGenerator>

namespace {
// The text is kept untranslated, which lets the table be constexpr; TS::l is applied when a list
// is built.
struct Role {
    qint64 value;
    const char *text;
};
// The order here is the order in the dropdowns. The form offers 0, "None", but checkRecord refuses
// it and the list filter leaves it out.
constexpr Role kRoles[] = {{0, "None"},
                           {1001, "Application user"},
                           {1002, "Application administrator"},
                           {UiGenUser::kReseller, "Reseller"},
                           {UiGenCompany::kProductAdministrator, "Orvane administrator"}};

constexpr ChoiceKey kRoleFilter{"role"};
constexpr ChoiceKey kLanguageFilter{"language"};
constexpr ChoiceKey kModuleFilter{"module"};
constexpr ChoiceKey kValidityFilter{"validity"};

// Where a user's validity stands today.
GenDropdownItems validities() {
    // The first text of each pair is the code that validityFilter compares. A code without a
    // branch there would leave the list unfiltered.
    return {{QStringLiteral("active"), TS::l(QStringLiteral("Active"))},
            {QStringLiteral("ending"), TS::l(QStringLiteral("Ends within 30 days"))},
            {QStringLiteral("ended"), TS::l(QStringLiteral("Ended"))},
            {QStringLiteral("notStarted"), TS::l(QStringLiteral("Not started yet"))}};
}

void validityFilter(Query<AdminUser> &query, const QString &choice) {
    // Read once, so that both ends of a range are measured from the same moment.
    const DateTime now = DateTime::currentDateTime();
    if (choice == QLatin1String("active")) {
        // A missing date counts as an open end: a user with neither start nor stop is active.
        query.atMostOrAbsent("start", now).greaterOrAbsent("stop", now);
    } else if (choice == QLatin1String("ending")) {
        const DateTime month = DateTime::fromQDateTime(now.toQDateTime().addDays(30));
        // Both bounds are exclusive. At 10:00 on 1 March the limit is 10:00 on 31 March, so a stop
        // at 09:00 that day is listed and one at 10:00 is not. The start is not looked at, so the
        // choices overlap: a user listed here can also be active.
        query.greater("stop", now).less("stop", month);
    } else if (choice == QLatin1String("ended")) {
        query.less("stop", now);
    } else if (choice == QLatin1String("notStarted")) {
        query.greater("start", now);
    }
}

std::optional<AdminUser> signedIn() {
    return SessionService::currentUser();
}

// Picks one of four letters, by role (reseller or not) and by language (Dutch, otherwise French).
// The sender's name signs only the letters to users who are not resellers; the reseller letters
// carry a fixed signature.
QString credentialsBody(const QString &name, const QString &login, const QString &password, bool reseller,
                        bool dutch, const QString &sender) {
    // This block is the same in all four letters, with its labels in English.
    const QString credentials = QStringLiteral("user name: ") + login + QStringLiteral("\npassword: ") +
                                password + QStringLiteral("\n\n");
    if (!reseller && dutch)
        return name +
               QStringLiteral(",\n\nGelieve hieronder uw gegevens te vinden om toegang te krijgen tot de "
                              "Orvane-applicatie::\n\n") +
               credentials + QStringLiteral("Met vriendelijke groet,\n") + sender + QLatin1Char('\n');
    if (!reseller)
        return name +
               QStringLiteral(
                   ",\n\nVeuillez trouver ci-dessous vos identifiants pour accéder à l'application "
                   "Orvane:\n\n") +
               credentials + QStringLiteral("Cordialement,\n") + sender + QLatin1Char('\n');
    if (dutch)
        return name +
               QStringLiteral(",\n\nHieronder vind je jouw gegevens om toegang te krijgen tot de Orvane "
                              "Admin-applicatie:\n\n") +
               credentials +
               QStringLiteral(
                   "Je ontvangt begin volgende week een e-mail met de link om de Windows-applicatie "
                   "te downloaden,\nsamen met een korte handleiding voor:\n\n- Orvane for Dravel "
                   "DBF\n- Orvane local only\n\nTot gauw,\nHet Orvane-team\n");
    return name +
           QStringLiteral(",\n\nCi-dessous tes identifiants pour accéder à l'application Orvane Admin:\n\n") +
           credentials +
           QStringLiteral(
               "Tu recevras début de semaine prochaine un email avec le lien pour downloader "
               "l'application Windows,\nainsi qu'un guide de démarrage rapide pour:\n- le Orvane for "
               "Dravel DBF\n- le Orvane local only\n\nA bientôt,\nL'équipe Orvane\n");
}
// The name of the company that heads a title, "" for none.
QString companyName(qint64 companyId) {
    const std::optional<AdminCompany> company = UiGenCompany::findRecord(companyId);
    return company ? company->name : QString();
}
} // namespace

UiGenUser::UiGenUser() : RecordScreen(QStringLiteral("AdminUser")) {}

const RecordScreenTexts &UiGenUser::texts() const {
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenUser.genFormGetControls: the user externalIntId "),
        QStringLiteral("ERROR: user externalIntId "),
        QStringLiteral("ERROR: UiGenUser.genFormDelete requires externalIntId != 0"),
        QStringLiteral("ERROR: UiGenUser.genFormDelete user externalIntId "),
        QStringLiteral("AdminUser.genListGetCard: user id "),
        QStringLiteral("user externalIntId "),
    };
    return texts;
}

QString UiGenUser::generateStrongPassword() {
    // The characters I, O, l, 0 and 1 are left out, as they are easily confused when a password is
    // read and typed over.
    static const QString alphabets[] = {QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ"),
                                        QStringLiteral("abcdefghijkmnopqrstuvwxyz"),
                                        QStringLiteral("23456789"), QStringLiteral("!@#$%^&*()-_+=<>?")};
    static const QString all = alphabets[0] + alphabets[1] + alphabets[2] + alphabets[3];
    // Draws from the random source of the operating system, not from a seeded sequence that could
    // be repeated.
    QRandomGenerator *random = QRandomGenerator::system();
    // bounded(n) yields 0 to n - 1, so the index always lies inside the text, as long as the text
    // is not empty.
    const auto draw = [random](const QString &from) { return from.at(random->bounded(int(from.size()))); };
    QString password;
    // One character of each kind comes first, which guarantees all four; the loop below adds eight
    // from the joined alphabet to reach 12.
    for (const QString &alphabet : alphabets)
        password += draw(alphabet);
    while (password.size() < 12)
        password += draw(all);
    // Fisher-Yates, so that the four required kinds do not always lead.
    for (qsizetype i = password.size() - 1; i > 0; --i)
        std::swap(password[i], password[random->bounded(int(i + 1))]);
    return password;
}

QSet<qint64> UiGenUser::databasesOf(qint64 userId) {
    QSet<qint64> granted;
    // An unsaved user has id 0 and no grants; the query is skipped so that no link holding a 0 is
    // taken for its own.
    if (userId == 0)
        return granted;
    // A withdrawn grant remains in the store as a deleted link, so it has to be filtered out here.
    for (const AdminUserDatabase &link : LocalStoreService::get()
                                             .collection<AdminUserDatabase>()
                                             .query()
                                             .equal("userId", userId)
                                             .equal("deleted", false)
                                             .find())
        granted.insert(link.databaseId);
    return granted;
}

// Brings the link between user and database to the wanted state and writes only on a change. A
// first grant creates a link, a withdrawal marks it deleted, and a renewed grant revives the same
// row.
void UiGenUser::updateUserDatabase(const AdminUser &user, const AdminDatabase &database, bool access) {
    auto links = LocalStoreService::get().collection<AdminUserDatabase>();
    // Deleted links are not filtered out, unlike in databasesOf: otherwise a renewed grant would
    // add a second row. Should several rows exist, the order by id makes each call work on the
    // same one.
    std::optional<AdminUserDatabase> link = links.query()
                                                .equal("userId", user.externalIntId)
                                                .equal("databaseId", database.externalIntId)
                                                .orderBy("id")
                                                .findFirst();
    if (!link) {
        // There is nothing to withdraw, so no row is created just to be marked deleted.
        if (!access)
            return;
        link = AdminUserDatabase{};
        link->resellerId = user.resellerId;
        link->databaseId = database.externalIntId;
        link->userId = user.externalIntId;
    } else if (link->deleted != access) {
        // The link already stands as wanted: deleted is false with access true, or true with
        // access false.
        return;
    } else {
        link->deleted = !access;
    }
    qDebug().noquote() << QStringLiteral("User '") + user.login + QStringLiteral("' has") +
                              (link->deleted ? QStringLiteral(" no") : QString()) +
                              QStringLiteral(" access to ") + database.name;
    // The stamp must be set before the put to be stored with it. Links that needed no change have
    // returned above and are not stamped again.
    RecordStamp::stamp(*link);
    links.put(*link);
}

QCoro::Task<GenAnswer> UiGenUser::_generatePassword(GenControls controls, ScreenContext context) {
    // Changes the form only; the record receives the new password when copyControls runs on a
    // save.
    Field::stringSet(controls, generateStrongPassword(), UserField::password);
    if (context)
        context->toast(TS::l(QStringLiteral("New password generated")));
    co_return GenAnswer::of(GenCommandKind::updateControls);
}

// Works from the controls, not from the stored record, so the email holds what the form shows at
// that moment.
QCoro::Task<GenAnswer> UiGenUser::_sendCredentials(GenControls c, ScreenContext context) {
    const QString email = Field::stringGet(c, UserField::email);
    const QString login = Field::stringGet(c, UserField::login);
    const QString password = Field::stringGet(c, UserField::password);
    const qint64 role = Field::dropdownGet(c, UserField::role).toLongLong();
    const QString language = Field::dropdownGet(c, CommonField::language);
    // The pairs are tested in this order and the first gap ends the action with its message, so
    // nothing is sent with a field missing.
    for (const auto &[missing, message] : {std::pair{email.isEmpty(), "The email is not defined"},
                                           std::pair{login.isEmpty(), "The user name (login) is not defined"},
                                           std::pair{password.isEmpty(), "The password is not defined"},
                                           std::pair{role == 0, "The role is not defined"},
                                           std::pair{language.isEmpty(), "The language is not defined"}})
        if (missing)
            co_return GenAnswer::say(TS::l(QLatin1String(message)));
    const bool dutch = language == QLatin1String("nl");
    // The greeting falls back from the first name to the last name and then to a plain word of
    // greeting, because the letter opens with it, followed by a comma.
    QString name = Field::stringGet(c, UserField::firstName);
    if (name.isEmpty())
        name = Field::stringGet(c, UserField::lastName);
    if (name.isEmpty())
        name = dutch ? QStringLiteral("Dag") : QStringLiteral("Bonjour");
    const std::optional<AdminUser> sender = signedIn();
    const bool reseller = role == kReseller;
    EmailMessage message;
    message.recipients = QStringList{email};
    // The signed-in user receives a copy, provided there is one with an email address. Without a
    // signed-in user the letter is still made, with an empty name as the signature.
    if (sender && !sender->email.isEmpty())
        message.ccRecipients = QStringList{sender->email};
    message.subject = TS::l(reseller ? QStringLiteral("Your access to Orvane Admin")
                                     : QStringLiteral("Your access to Orvane"));
    message.body =
        credentialsBody(name, login, password, reseller, dutch, sender ? sender->firstName : QString());
    // Tested this late because the messages about missing fields need no context; sending does.
    if (!context)
        co_return GenAnswer{};
    auto sending = EmailService::sendEmailMessage(context, message);
    co_await sending;
    co_return GenAnswer{};
}

QCoro::Task<GenControls> UiGenUser::genFormGetControls(qint64 objectId, qint64 parentId,
                                                       QString parentTableName) {
    // newRecord takes the company from parentId, so a new user needs one. An existing user carries
    // its own company and opens without a parent.
    if (objectId == 0 && parentId == 0)
        co_return GenControls{GenControl::text(
            TS::l(QStringLiteral("You cannot add a user if you don't come from the company record")))};
    // The qualified name calls the base class's version; an unqualified call would come back to
    // this override without end.
    auto building = RecordScreen::genFormGetControls(objectId, parentId, parentTableName);
    co_return co_await building;
}

QCoro::Task<QString> UiGenUser::genFormGetTitle(qint64 objectId, qint64 parentId, QString) {
    co_return formTitle(objectId, "add user", "modify user", "add user of %1", "modify user of %1",
                        companyName(parentId));
}

QCoro::Task<QString> UiGenUser::genListGetTitle(qint64 parentId, QString) {
    co_return titled("users", "users of %1", companyName(parentId));
}

AdminUser UiGenUser::newRecord(qint64 parentId) const {
    AdminUser user;
    user.resellerId = currentResellerId();
    user.companyId = parentId;
    // A new user starts with a password already filled in, so the form can be saved without typing
    // one.
    user.password = generateStrongPassword();
    return user;
}

GenControls UiGenUser::controlsOf(const AdminUser &r, qint64 parentId, const QString &) {
    GenControls c;
    // linkParent reads the company dropdown only when parentId is 0, the same condition as here;
    // the two must change together.
    if (parentId == 0) {
        c << UiGenCompany::companyDropdown(r.companyId);
    }
    // The begin and finish calls act on the list in the order of the code, so a control belongs to
    // the group between whose calls it is added. Each begin needs its finish.
    Field::beginStick(c);
    c << GenControl::textField(UserField::email, r.email,
                               TS::l(QStringLiteral("Email")) + QStringLiteral(" *"),
                               {.isEmail = true, .isNotEmpty = true, .maxLength = 100});
    c << GenControl::textField(UserField::login, r.login,
                               TS::l(QStringLiteral("User name (login)")) + QStringLiteral(" *"),
                               {.isNotEmpty = true, .maxLength = 50});
    Field::beginRow(c);
    auto password = GenControl::textField(UserField::password, r.password,
                                          TS::l(QStringLiteral("Password")) + QStringLiteral(" *"),
                                          {.isNotEmpty = true, .maxLength = 100});
    password->isPassword = true;
    // Leaves the rest of the row to the icon that generates a password.
    password->widthPercentage = 90;
    c << password;
    c << GenControl::iconFunction(GenIcon{QStringLiteral("refresh"), BrandColors::signalBlue, 24},
                                  &UiGenUser::_generatePassword, QStringLiteral("btnGeneratePassword"));
    Field::finishRow(c, false);
    Field::beginRow(c);
    // The administrator role is offered only to a signed-in administrator. The first half of the
    // test guards the access to a user who may not be there.
    const bool administrator = signedIn() && signedIn()->role == UiGenCompany::kProductAdministrator;
    GenDropdownItems roles;
    for (const Role &role : kRoles)
        if (role.value != UiGenCompany::kProductAdministrator || administrator)
            roles << std::pair{QString::number(role.value), TS::l(QLatin1String(role.text))};
    // A record without a role is shown as 1001, "Application user", so saving the form untouched
    // stores that role and does not run into the check for 0.
    auto role = GenControl::dropdown(roles, UserField::role, QString::number(r.role == 0 ? 1001 : r.role),
                                     TS::l(QStringLiteral("Role")) + QStringLiteral(" *"),
                                     {.dropdownDisplayControl = GenDropdownDisplay::name,
                                      .dropdownDisplayList = GenDropdownDisplay::name,
                                      .isNotEmpty = true});
    role->widthPercentage = 60;
    c << role;
    // This control is found under CommonField::language, not under a key of UserField;
    // copyControls and _sendCredentials read it by that key.
    auto language = FieldCommon::language(r.language);
    language->dropdownDisplayControl = GenDropdownDisplay::name;
    language->dropdownDisplayList = GenDropdownDisplay::name;
    language->widthPercentage = 40;
    c << language;
    Field::finishRow(c, false);
    c << ModulesPopup::controls(r.modules);
    Field::finishStick(c);

    auto credentials = GenControl::buttonFunction(TS::l(QStringLiteral("Email the credentials")),
                                                  &UiGenUser::_sendCredentials,
                                                  {.fieldName = QStringLiteral("btnSendCredentials")});
    credentials->isSmall = true;
    credentials->buttonStyle = ButtonStyles::mainStyles();
    c << credentials;

    Field::beginStick(c);
    c << Field::stringControl(UserField::firstName, TS::l(QStringLiteral("First name")), 50, r.firstName);
    c << Field::stringControl(UserField::lastName, TS::l(QStringLiteral("Last name")), 50, r.lastName);
    c << Field::stringControl(UserField::mobile, TS::l(QStringLiteral("Phone number")), 20, r.mobile);
    Field::beginRow(c);
    // The second argument is a date to show where the record has none. copyControls has to tell
    // such a shown start from a chosen one.
    c << Field::dateControl(dateShown(r.start, QDateTime::currentDateTime()), UserField::start,
                            TS::l(QStringLiteral("Start with orvane")));
    // A user without a stop is shown with the last second of 2099.
    c << Field::dateControl(dateShown(r.stop, QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))),
                            UserField::stop, TS::l(QStringLiteral("Stop with orvane")));
    Field::finishRow(c);
    // A stored text "null" is shown as an empty note, and the next save replaces it with the empty
    // text.
    const QString comment = r.comment.value_or(QString());
    c << Field::stringControl(UserField::comment, TS::l(QStringLiteral("Note")), 100,
                              comment == QLatin1String("null") ? QString() : comment);
    Field::finishStick(c);

    Field::addSeparator(c, TS::l(QStringLiteral("Access to databases")));
    // A link needs the user's externalIntId, which is 0 until the user has been saved, and the
    // first list needs a company. Until both are there a hint takes the place of the lists.
    if (r.companyId != 0 && r.externalIntId != 0) {
        c << Field::textControl(TS::l(QStringLiteral("Select the databases that the user can access")));
        c << DatabaseAccess::list(r, DatabaseAccess::Scope::company);
        Field::addSeparator(c, TS::l(QStringLiteral("Access to other companies' databases")));
        c << Field::textControl(
            TS::l(QStringLiteral("Select the databases of other companies that the user can access")));
        // Both lists edit the same kind of link and differ in scope: the databases of the user's
        // own company above, those of other companies here.
        c << DatabaseAccess::list(r, DatabaseAccess::Scope::otherCompanies);
    } else {
        c << Field::textControl(TS::l(QStringLiteral("Save to add access to the databases")));
    }
    return c;
}

QString UiGenUser::linkParent(const GenControls &c, AdminUser &r, qint64 parentId) const {
    const qint64 companyId = parentId != 0 ? parentId : Field::recordGet(c, CompanyField::companyId);
    // The message of linkTo is passed on as it is. The record goes in with the company id because
    // checkRecord later refuses a companyId or resellerId of 0.
    return UiGenCompany::linkTo(r, companyId);
}

void UiGenUser::copyControls(const GenControls &c, AdminUser &r) {
    r.email = Field::stringGet(c, UserField::email);
    r.login = Field::stringGet(c, UserField::login);
    r.password = Field::stringGet(c, UserField::password);
    bool parsed = false;
    const qint64 role = Field::dropdownGet(c, UserField::role).toLongLong(&parsed);
    // A choice that is no number becomes 0, which checkRecord reports as a missing role.
    r.role = parsed ? role : 0;
    r.language = Field::dropdownGet(c, CommonField::language);
    r.modules = ModulesPopup::value(c);
    r.firstName = Field::stringGet(c, UserField::firstName);
    r.lastName = Field::stringGet(c, UserField::lastName);
    r.mobile = Field::stringGet(c, UserField::mobile);
    // Without a stored start the form shows today's date there; left as shown, none is stored, so
    // that a stop before today can still end the user's access.
    const GenControlPtr start = Field::getControl(c, UserField::start);
    // The date is skipped only if no start was stored, the control exists and its value is still
    // the initial one. An example: a new user saved with the shown date untouched keeps an invalid
    // start, so a stop of yesterday passes the date check in checkRecord.
    if (r.start.isValid() || !start || start->value != start->initialValue)
        r.start = dateStored(Field::dateGet(c, UserField::start));
    // The stop has no such exception: what the form shows goes through dateStored on each save.
    r.stop = dateStored(Field::dateGet(c, UserField::stop));
    r.comment = Field::stringGet(c, UserField::comment);
}

// Runs from cheap to costly: the empty fields, then the order of the dates, then a query on the
// login, which by then is known not to be empty. A stop equal to the start is accepted, since only
// an earlier one is refused.
QString UiGenUser::checkRecord(const AdminUser &r) const {
    for (const auto &[missing, message] : {std::pair{r.companyId == 0, "The company is not defined"},
                                           std::pair{r.resellerId == 0, "The reseller is not defined"},
                                           std::pair{r.email.isEmpty(), "The email is required"},
                                           std::pair{r.login.isEmpty(), "The user name (login) is required"},
                                           std::pair{r.password.isEmpty(), "The password is required"},
                                           std::pair{r.role == 0, "The role is required"},
                                           std::pair{r.language.isEmpty(), "The language is required"}})
        if (missing)
            return TS::l(QLatin1String(message));
    // A reversed period would lock the user out from the start; say so rather than store it.
    if (r.start.isValid() && r.stop.isValid() && r.stop < r.start)
        return TS::l(
            QStringLiteral("The date \"Stop with orvane\" lies before the date \"Start with orvane\""));
    // The login names the account at sign-in: two accounts cannot share one.
    const std::optional<AdminUser> other = LocalStoreService::get()
                                               .collection<AdminUser>()
                                               .query()
                                               .equal("login", r.login)
                                               .equal("deleted", false)
                                               .notEqual("externalIntId", r.externalIntId)
                                               .findFirst();
    // The query leaves out the record's own externalIntId, so an existing user can be saved again
    // with an unchanged login. It also skips deleted users, whose login can be given out again.
    if (other)
        return TS::l(QStringLiteral("There is already a user with the login '%1'")).arg(r.login);
    return {};
}

void UiGenUser::afterStore(const GenControls &c, const AdminUser &r) {
    // The selections are stored after the user and not with it, because the links refer to the
    // user's externalIntId.
    DatabaseAccess::store(c, r);
}

GenCard UiGenUser::cardOf(const AdminUser &r) const {
    // With the record's own company as the parent, the card comes without the company's name.
    return cardInList(r, r.companyId);
}

GenCard UiGenUser::cardInList(const AdminUser &r, qint64 parentId) const {
    QString company;
    // The company is looked up only for a list that mixes companies, which saves a query for each
    // card elsewhere.
    if (parentId == 0) {
        const std::optional<AdminCompany> found = UiGenCompany::findRecord(r.companyId);
        company = found ? found->name : QString();
    }
    return Field::card(StringTools::concatenate({r.login, company}),
                       StringTools::concatenate({r.firstName, r.lastName, r.email}), r);
}

QString UiGenUser::displayOf(const AdminUser &r) const {
    return r.login;
}

void UiGenUser::listFilter(Query<AdminUser> &query, const GenControls &, qint64 parentId,
                           const QString &) const {
    // Under a company all its users are listed, even one without a login; the general list leaves
    // out those whose login is empty.
    if (parentId != 0)
        query.equal("companyId", parentId);
    else
        query.notEqual("login", QString());
}

QList<ListFilter<AdminUser>> UiGenUser::filters() const {
    using Filter = ListFilter<AdminUser>;
    // Handed over as a function, so the texts are translated when the choices are built. Unlike
    // the form, it offers the administrator role whoever is signed in, since it only searches.
    const auto roles = [] {
        GenDropdownItems items;
        for (const Role &role : kRoles)
            if (role.value != 0)
                items.append({QString::number(role.value), TS::l(QLatin1String(role.text))});
        return items;
    };
    const auto modules = [] {
        GenDropdownItems items;
        // Modules that are not offered are left out of the choices.
        for (const auto &[code, module] : Module::getMap())
            if (module.offered)
                items.append({code, module.name});
        return items;
    };
    return {Filter{kRoleFilter, TS::l(QStringLiteral("Role")), roles,
                   [](Query<AdminUser> &query, const QString &choice) {
                       query.equal("role", choice.toLongLong());
                   }},
            Filter{kLanguageFilter, TS::l(QStringLiteral("Language")), &FieldCommon::languages,
                   [](Query<AdminUser> &query, const QString &choice) { query.equal("language", choice); }},
            Filter{kModuleFilter, TS::l(QStringLiteral("Module")), modules,
                   [](Query<AdminUser> &query, const QString &choice) {
                       // A user whose list of modules is empty is found under each module, not
                       // under none.
                       query.listHasOrEmpty("modules", choice);
                   }},
            Filter{kValidityFilter, TS::l(QStringLiteral("Validity")), &validities, &validityFilter}};
}

void UiGenUser::search(Query<AdminUser> &query, const QString &text) const {
    // A match in one of the four fields is enough. They are the user's own texts on the card; the
    // company's name, which the general list also shows, is not searched.
    query.containsAny({"login", "firstName", "email", "lastName"}, text);
}
