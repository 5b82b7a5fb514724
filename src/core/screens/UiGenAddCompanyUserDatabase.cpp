#include "UiGenAddCompanyUserDatabase.h"

#include "DatabaseConnection.h"
#include "ModulesPopup.h"
#include "RecordStamp.h"
#include "UiGenCompany.h"
#include "UiGenUser.h"
#include "base/Failure.h"
#include "base/StringTools.h"
#include "cloud/AdminDAOs.h"
#include "cloud/BaseDAO.h"
#include "generator/FieldCommon.h"
#include "generator/GenAnswer.h"
#include "generator/GenFieldError.h"
#include "generator/Items.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "store/RecordBinding.h"
#include "sync/LocalStoreExport.h"

#include <QDebug>

namespace {
QString required(const char *label) {
    return TS::l(QLatin1String(label)) + QStringLiteral(" *");
}

qint64 currentResellerId() {
    const std::optional<AdminUser> user = SessionService::currentUser();
    return user ? user->resellerId : 0;
}

// Creates the record in the cloud, takes its SQL id and stores it; answers the failure's text, or "".
// A record the cloud has created keeps its SQL id even when storing it fails, so that it is never
// created twice; the next import brings it into the store.
//
// An earlier try that failed may still have created the record: the answer can be lost after the
// cloud has done the work. Such a step first looks for what it created since `tried` (an hour of
// leeway for the clocks) among the records that `where` selects, and takes that record over with
// what the form says now: a correction typed since wins over the cloud's copy and goes out with the
// export (`adopted` says so). Stored by its SQL id, it is one row also when an import brought the
// cloud's copy meanwhile.
template <class DAO>
QCoro::Task<QString> create(typename DAO::Record *record, DateTime tried, QString where,
                            std::function<bool(const typename DAO::Record &)> same, bool *adopted) {
    using Record = typename DAO::Record;
    RecordStamp::stamp(*record);
    try {
        std::optional<Record> earlier;
        if (tried.isValid()) {
            auto listing =
                DAO::getList(ApiParam::current(), std::nullopt,
                             BaseDAO::filterAnd(where, BaseDAO::filterModDateGT(tried.addSecs(-3600))));
            const QList<Record> found = co_await listing;
            for (const Record &candidate : found)
                if (!candidate.deleted && same(candidate))
                    earlier = candidate;
        }
        if (earlier) {
            record->externalIntId = earlier->externalIntId;
            record->created = earlier->created;
            record->createdBy = earlier->createdBy;
            *adopted = true;
        } else {
            auto inserting = DAO::insertOne(*record);
            record->externalIntId = co_await inserting;
        }
        record->isToSynchronize = earlier.has_value();
        LocalStoreService::get().collection<Record>().put(*record);
    } catch (const Failure &error) {
        co_return error.message();
    }
    co_return QString();
}

QString equalId(const char *column, qint64 id) {
    return QLatin1Char('[') + QLatin1String(column) + QStringLiteral("] = ") + QString::number(id);
}

// The form's fields of each record, read onto a new record or onto one an earlier save created.
void readCompany(const GenControls &c, AdminCompany &company) {
    company.code = Field::stringGet(c, CompanyField::code);
    company.name = Field::stringGet(c, CommonField::name);
    company.address = Field::stringGet(c, CommonField::address);
    company.vatCountry = Field::stringGet(c, CommonField::vatCountry);
    company.vatNumber = Field::stringGet(c, CommonField::vatNumber);
    company.comment = Field::stringGet(c, CommonField::companyComment);
    company.billItemId = Field::dropdownGet(c, CompanyField::billItemId);
    company.billFree = Field::booleanGet(c, CompanyField::billFree);
    company.billDiscount = float(Field::floatGet(c, CompanyField::billDiscount));
    company.email = Field::stringGet(c, CommonField::email);
    company.contact = StringTools::concatenate(
        {Field::stringGet(c, UserField::firstName), Field::stringGet(c, UserField::lastName)},
        QStringLiteral(" "));
    company.phone = Field::stringGet(c, UserField::mobile);
    company.language = Field::dropdownGet(c, CommonField::language);
}

void readUser(const GenControls &c, AdminUser &user) {
    user.email = Field::stringGet(c, CommonField::email);
    user.login = Field::stringGet(c, UserField::login);
    user.password = Field::stringGet(c, UserField::password);
    user.firstName = Field::stringGet(c, UserField::firstName);
    user.lastName = Field::stringGet(c, UserField::lastName);
    user.mobile = Field::stringGet(c, UserField::mobile);
    user.language = Field::dropdownGet(c, CommonField::language);
    user.comment = Field::stringGet(c, UserField::comment);
}

// Answers what is missing in the connection details, or "".
QString readDatabase(const GenControls &c, AdminDatabase &database) {
    database.name = Field::stringGet(c, DatabaseField::name);
    database.vatCountry = Field::stringGet(c, CommonField::vatCountry);
    database.vatNumber = Field::stringGet(c, CommonField::vatNumber);
    database.modules = ModulesPopup::value(c);
    return DatabaseConnection::copyConnection(c, database);
}

// A record an earlier save created, changed in the form since: stored locally as an edit, for the
// export to send. Answers whether there was a change.
template <class R> bool storeEdits(R &created, const R &edited) {
    if (created.externalIntId == 0 || RecordBinding::changedFields(created, edited).isEmpty())
        return false;
    R record = edited;
    RecordStamp::stamp(record);
    LocalStoreService::get().collection<R>().put(record);
    created = record;
    return true;
}
} // namespace

UiGenAddCompanyUserDatabase::UiGenAddCompanyUserDatabase()
    : GenListForm(QStringLiteral("AddCompanyUserDatabase")) {
    canSave = false;
    canDelete = false;
}

QCoro::Task<QString> UiGenAddCompanyUserDatabase::genFormGetTitle(qint64, qint64, QString) {
    co_return TS::l(QStringLiteral("Add Company, User and Database"));
}

QCoro::Task<GenControls> UiGenAddCompanyUserDatabase::genFormGetControls(qint64, qint64, QString) {
    GenControls c;
    c << Field::separator(TS::l(QStringLiteral("Company")), QStringLiteral("sepCompany"));
    c << GenControl::textField(CompanyField::code, QString(), required("Code"),
                               {.isNotEmpty = true, .maxLength = 30});
    c << Field::explanations(
        TS::l(QStringLiteral("Code should not be modified (it is used as the Azure directory name)")));
    Field::beginStick(c);
    c << FieldCommon::name(QString()) << FieldCommon::address(QString());
    Field::beginRow(c);
    c << FieldCommon::vatCountry(QString()) << FieldCommon::vatNumber(QString());
    Field::finishRow(c);
    auto item = Field::dropdownNameControl(QStringLiteral("OV.DBF"), CompanyField::billItemId, Items::names(),
                                           required("Billing item"));
    item->isNotEmpty = true;
    item->validate = &UiGenAddCompanyUserDatabase::_validateBillItemId;
    c << item;
    Field::beginRow(c);
    c << Field::booleanControl(false, CompanyField::billFree, TS::l(QStringLiteral("Free")));
    c << Field::floatControl(CompanyField::billDiscount, TS::l(QStringLiteral("Discount %")), 0);
    Field::finishRow(c);
    c << FieldCommon::companyComment(std::nullopt);
    Field::finishStick(c);

    c << Field::separator(TS::l(QStringLiteral("User")), QStringLiteral("sepUser"));
    Field::beginStick(c);
    c << FieldCommon::email(QString());
    c << GenControl::textField(UserField::login, QString(), required("User name (login)"),
                               {.isNotEmpty = true, .maxLength = 50});
    // No password is proposed here: the administrator types the first one.
    auto password = GenControl::textField(UserField::password, QString(), required("Password"),
                                          {.isNotEmpty = true, .maxLength = 100});
    password->isPassword = true;
    c << password;
    Field::beginRow(c);
    c << Field::stringControl(UserField::firstName, TS::l(QStringLiteral("First name")), 50, QString());
    c << Field::stringControl(UserField::lastName, TS::l(QStringLiteral("Last name")), 50, QString());
    Field::finishRow(c);
    Field::beginRow(c);
    c << Field::stringControl(UserField::mobile, TS::l(QStringLiteral("Phone number")), 20, QString());
    c << FieldCommon::language(QString());
    Field::finishRow(c);
    c << Field::stringControl(UserField::comment, TS::l(QStringLiteral("Note")), 100, QString());
    Field::finishStick(c);

    c << Field::separator(TS::l(QStringLiteral("Database")), QStringLiteral("sepDatabase"));
    Field::beginStick(c);
    c << DatabaseConnection::typeControl(QStringLiteral("peppol"));
    c << GenControl::textField(DatabaseField::name, QString(), required("Name of the local database"),
                               {.isNotEmpty = true, .maxLength = 50});
    c << ModulesPopup::controls(QStringLiteral("IL"));
    Field::finishStick(c);
    AdminDatabase database;
    database.resellerId = currentResellerId();
    database.type = QStringLiteral("peppol");
    c << DatabaseConnection::connectionControls(database);

    auto save = GenControl::buttonSave();
    save->showLoadingForValidate = true;
    c << save;
    co_return c;
}

QCoro::Task<GenAnswer> UiGenAddCompanyUserDatabase::_validateBillItemId(GenControls c, ScreenContext) {
    const QString item = Field::dropdownGet(c, CompanyField::billItemId);
    if (item.isEmpty())
        co_return GenAnswer{};
    // The check runs again at every save: only a new item chooses the modules, so that the ones
    // ticked since stay.
    const GenControlPtr itemControl = Field::control(c, CompanyField::billItemId);
    if (itemControl->value == itemControl->previousValue)
        co_return GenAnswer::of(GenCommandKind::updateControls);
    itemControl->previousValue = itemControl->value;
    if (const GenControlPtr modules = Field::getControl(c, ModulesPopup::popup))
        modules->value = item == QLatin1String("OV.DBF") || item == QLatin1String("OV.LIGHT")
                             ? QStringLiteral("IL")
                             : QString();
    co_return GenAnswer::of(GenCommandKind::updateControls);
}

std::shared_ptr<UiGenAddCompanyUserDatabase::Progress>
UiGenAddCompanyUserDatabase::progressOf(const GenControls &controls) {
    // Forms whose page has gone are forgotten.
    m_progress.removeIf([](const std::shared_ptr<Progress> &p) { return p->form.expired(); });
    const GenControlPtr first = controls.isEmpty() ? nullptr : controls.first();
    for (const std::shared_ptr<Progress> &p : m_progress)
        if (p->form.lock() == first)
            return p;
    auto fresh = std::make_shared<Progress>();
    fresh->form = first;
    if (first)
        m_progress.append(fresh);
    return fresh;
}

GenResult UiGenAddCompanyUserDatabase::failStep(const char *step, const QString &text) {
    const QString error = TS::l(QLatin1String(step)).arg(text);
    qDebug().noquote() << error;
    return GenResult::failed(error);
}

QCoro::Task<GenResult> UiGenAddCompanyUserDatabase::genFormSave(GenControls c, qint64, qint64) {
    const std::shared_ptr<Progress> done = progressOf(c);
    // Records an earlier save created take the form's fields again: a correction made after a
    // failed step is kept, not silently dropped.
    AdminCompany company = done->company;
    AdminUser user = done->user;
    AdminDatabase database = done->database;
    bool edited = false;
    try {
        if (company.externalIntId == 0) {
            company = AdminCompany{};
            company.resellerId = currentResellerId();
        }
        readCompany(c, company);
        if (user.externalIntId == 0) {
            user = AdminUser{};
            user.role = kApplicationAdministrator;
            user.start = DateTime::currentDateTime();
            user.stop = DateTime::fromQDateTime(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
        }
        readUser(c, user);
        if (database.externalIntId == 0)
            database = AdminDatabase{};
        // Checked before anything is created: a missing connection detail is the form's to mend.
        if (const QString missing = readDatabase(c, database); !missing.isEmpty())
            co_return GenResult::failed(missing);
        edited = storeEdits(done->company, company);
        edited = storeEdits(done->user, user) || edited;
        edited = storeEdits(done->database, database) || edited;
    } catch (const GenFieldError &error) {
        co_return GenResult::failed(error.message());
    } catch (const Failure &error) {
        co_return GenResult::failed(error.message());
    }

    const DateTime now = DateTime::currentDateTime();
    if (company.externalIntId == 0 && !done->tried[0].isValid()) {
        const bool taken = LocalStoreService::get()
                               .collection<AdminCompany>()
                               .query()
                               .equal("code", company.code)
                               .equal("deleted", false)
                               .findFirst()
                               .has_value();
        if (taken)
            co_return GenResult::failed(
                TS::l(QStringLiteral("There is already a company with the code '%1'")).arg(company.code));
    }
    if (company.externalIntId == 0) {
        company.cloudStorageProvider.clear();
        company.cloudStorageJson = QString();
        company.emailProvider.clear();
        company.emailJson = QString();
        company.peppolReasonBlocked.clear();
        // Looked for by the code the earlier try sent: the form's code may have been corrected since.
        const QString code = std::exchange(done->triedCode, company.code);
        auto creating = create<AdminCompanyDAO>(
            &company, std::exchange(done->tried[0], now), equalId("reseller_Id", company.resellerId),
            [code](const AdminCompany &r) { return r.code == code; }, &edited);
        const QString failure = co_await creating;
        if (company.externalIntId != 0)
            done->company = company;
        if (!failure.isEmpty())
            co_return failStep("Error when saving the company: %1", failure);
    }
    if (user.externalIntId == 0) {
        user.resellerId = company.resellerId;
        user.companyId = company.externalIntId;
        // The company is new: a user of it created since the earlier try is that try's, whatever
        // its login is now.
        auto creating = create<AdminUserDAO>(
            &user, std::exchange(done->tried[1], now), equalId("company_Id", user.companyId),
            [](const AdminUser &) { return true; }, &edited);
        const QString failure = co_await creating;
        if (user.externalIntId != 0)
            done->user = user;
        if (!failure.isEmpty())
            co_return failStep("Error when saving the user: %1", failure);
    }
    if (database.externalIntId == 0) {
        database.resellerId = company.resellerId;
        database.companyId = company.externalIntId;
        auto creating = create<AdminDatabaseDAO>(
            &database, std::exchange(done->tried[2], now), equalId("company_Id", database.companyId),
            [](const AdminDatabase &) { return true; }, &edited);
        const QString failure = co_await creating;
        if (database.externalIntId != 0)
            done->database = database;
        if (!failure.isEmpty())
            co_return failStep("Error when saving the database: %1", failure);
    }
    if (done->access.externalIntId == 0) {
        AdminUserDatabase access;
        access.resellerId = company.resellerId;
        access.userId = user.externalIntId;
        access.databaseId = database.externalIntId;
        const std::pair ids{access.userId, access.databaseId};
        auto creating = create<AdminUserDatabaseDAO>(
            &access, std::exchange(done->tried[3], now), equalId("reseller_Id", access.resellerId),
            [ids](const AdminUserDatabase &r) {
                return std::pair{r.userId, r.databaseId} == ids;
            },
            &edited);
        const QString failure = co_await creating;
        if (access.externalIntId != 0)
            done->access = access;
        if (!failure.isEmpty())
            co_return failStep("Error when linking the user to the database: %1", failure);
    }
    if (edited) {
        auto exporting = LocalStoreExport::exportAll();
        co_await exporting;
    }
    co_return GenResult{company.externalIntId, {}};
}
