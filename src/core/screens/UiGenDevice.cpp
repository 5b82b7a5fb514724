/*
 * Shows, renames and lists devices that already exist: opening the form for id 0, saving id 0 and
 * deleting are each refused with a message. Saving is written out here: it loads the record, moves
 * it under the parent company if there is one, copies the name, checks that the company exists,
 * stores the record and then waits for the export. The form also uses tokensOf to offer, for each
 * database the device holds a token for, a button to its logs and one to its statistics.
 */
#include "UiGenDevice.h"

#include "UiGenCompany.h"
#include "base/StringTools.h"
#include "generator/Field.h"

UiGenDevice::UiGenDevice() : RecordScreen(QStringLiteral("AdminDevice")) {}

const RecordScreenTexts &UiGenDevice::texts() const {
    // The two empty places are where UiGenDatabase has its deletion messages; genFormDelete here
    // refuses with a text of its own.
    static const RecordScreenTexts texts{
        QStringLiteral("ERROR UiGenDevice.genFormGetControls: the device externalIntId "),
        QStringLiteral("ERROR: device id "),
        QString(),
        QString(),
        QStringLiteral("AdminDevice.genListGetCard: company id "),
        QStringLiteral("device id "),
    };
    return texts;
}

QString UiGenDevice::companyName(qint64 companyId) {
    // No parent and an unknown company both give an empty name, so the callers need no separate
    // error path for a title.
    if (companyId == 0)
        return {};
    const std::optional<AdminCompany> company = UiGenCompany::findRecord(companyId);
    if (!company)
        return {};
    return company->name;
}

QCoro::Task<QString> UiGenDevice::genFormGetTitle(qint64 objectId, qint64 parentId, QString) {
    co_return formTitle(objectId, "add device", "modify device", "add device of %1", "modify device of %1",
                        companyName(parentId));
}

QCoro::Task<QString> UiGenDevice::genListGetTitle(qint64 parentId, QString) {
    co_return titled("devices", "devices of %1", companyName(parentId));
}

QCoro::Task<GenControls> UiGenDevice::genFormGetControls(qint64 objectId, qint64 parentId,
                                                         QString parentTableName) {
    // The answer for a new device is a single text without input fields. genFormSave makes the
    // same test itself and does not rely on this one.
    if (objectId == 0) {
        const QString refused = TS::l(QStringLiteral("You cannot add a device manually. It's done "
                                                     "automatically when the device initialize it's access"));
        qDebug().noquote() << refused;
        co_return GenControls{GenControl::text(refused)};
    }
    auto base = RecordScreen::genFormGetControls(objectId, parentId, parentTableName);
    co_return co_await std::move(base);
}

AdminDevice UiGenDevice::newRecord(qint64 parentId) const {
    AdminDevice device;
    device.companyId = parentId;
    return device;
}

QList<std::pair<AdminDatabaseToken, AdminDatabase>> UiGenDevice::tokensOf(qint64 deviceId) {
    QList<std::pair<AdminDatabaseToken, AdminDatabase>> found;
    if (deviceId == 0)
        return found;
    Store &store = LocalStoreService::get();
    const QList<AdminDatabaseToken> tokens = store.collection<AdminDatabaseToken>()
                                                 .query()
                                                 .equal("deviceId", deviceId)
                                                 .equal("deleted", false)
                                                 .orderBy("id")
                                                 .find();
    for (const AdminDatabaseToken &token : tokens) {
        const std::optional<AdminDatabase> database =
            store.collection<AdminDatabase>().query().equal("externalIntId", token.databaseId).findFirst();
        // A token whose database is not found is left out, as there would be no name to put on its
        // button. The test for 0 keeps a token without a database from pairing with a record whose
        // own id is 0.
        if (database && token.databaseId != 0)
            found.append({token, *database});
    }
    return found;
}

GenControls UiGenDevice::controlsOf(const AdminDevice &r, qint64, const QString &) {
    GenControls c;
    c << Field::stringControl(DeviceField::name, TS::l(QStringLiteral("Name of the device")), 50, r.name);
    c << GenControl::textField(DeviceField::identifier, r.identifier,
                               TS::l(QStringLiteral("Identifier of the device")),
                               {.isReadOnly = true, .maxLength = 50});
    c << GenControl::textField(DeviceField::prefixId, r.prefixId,
                               TS::l(QStringLiteral("Prefix Id of the device")),
                               {.isReadOnly = true, .maxLength = 5});
    // Read once for both passes of the loop below, so the log and the statistics buttons cover the
    // same databases in the same order.
    const auto tokens = tokensOf(r.externalIntId);
    // The statistics lists have no screen of their own yet: they show the framework's card for that.
    for (auto [table, separator, prefix] :
         {std::tuple{"AdminLog", "Logs by database", "btnLog"},
          std::tuple{"AdminStatistics", "Statistics by database", "btnStatistics"}}) {
        // Each pass makes one heading and one row with a button per token; without tokens the row
        // is empty. For token 7 the fields are btnLog7 and btnStatistics7, the prefix keeping the
        // names apart. The parent id is the token's own, not that of the device or the database.
        Field::addSeparator(c, TS::l(QLatin1String(separator)));
        Field::beginRow(c);
        for (const auto &[token, database] : tokens)
            c << GenControl::buttonChildTable(
                QLatin1String(table), database.name,
                {.fieldName = QLatin1String(prefix) + QString::number(token.externalIntId),
                 .parentId = token.externalIntId});
        Field::finishRow(c);
    }
    return c;
}

QCoro::Task<GenResult> UiGenDevice::genFormSave(GenControls controls, qint64 objectId, qint64 parentId) {
    qDebug().noquote() << QStringLiteral("************************* device save ") +
                              QString::number(objectId) + QStringLiteral(" ********************************");
    if (objectId == 0)
        co_return fail(TS::l(QStringLiteral("You cannot add manually a device")));
    // The changes below are made to this local copy, so a refusal before the put leaves the stored
    // device as it was.
    std::optional<AdminDevice> record = findRecord(objectId);
    if (!record)
        co_return fail(QStringLiteral("ERROR: device id ") + QString::number(objectId) +
                       QStringLiteral(" not found"));
    // The list is opened from a company; a device reached otherwise keeps its own.
    if (parentId != 0)
        record->companyId = parentId;
    try {
        // A field that cannot be read throws; the handler turns that into a failed result, so the
        // caller gets a message instead of an exception.
        copyControls(controls, *record);
    } catch (const GenFieldError &error) {
        co_return fail(error.message());
    }
    // Has to follow the assignment of the parent company, because that is the value being checked.
    if (const QString missing = checkRecord(*record); !missing.isEmpty())
        co_return fail(missing);
    // Done after the last check and before the put, so that whatever it sets on the record is
    // stored with it.
    stamp(*record);
    try {
        LocalStoreService::get().collection<AdminDevice>().put(*record);
    } catch (const Failure &error) {
        co_return fail(error.message());
    }
    // The device is already in the local store at this point; the caller gets its result once the
    // export has finished.
    auto exporting = LocalStoreExport::exportAll();
    co_await exporting;
    co_return GenResult{record->externalIntId, {}};
}

QCoro::Task<GenResult> UiGenDevice::genFormDelete(qint64) {
    // Refuses whatever the id is, without looking the device up.
    co_return fail(TS::l(QStringLiteral("You cannot delete the device")));
}

void UiGenDevice::copyControls(const GenControls &c, AdminDevice &r) {
    // identifier and prefixId are read-only in the form and are not read back here, so a value
    // sent for them does not reach the record.
    r.name = Field::stringGet(c, DeviceField::name);
}

QString UiGenDevice::checkRecord(const AdminDevice &r) const {
    // Applies to a plain rename too: a device whose company cannot be found is not saved.
    return UiGenCompany::findRecord(r.companyId) ? QString() : TS::l(QStringLiteral("company not defined"));
}

GenCard UiGenDevice::cardOf(const AdminDevice &r) const {
    return Field::card(r.name, StringTools::concatenate({r.identifier, r.prefixId}), r);
}

QCoro::Task<QString> UiGenDevice::genGetDropdownDisplay(qint64 objectId) {
    co_return getDropdownDisplay(objectId);
}

QString UiGenDevice::getDropdownDisplay(qint64 objectId) const {
    // An unknown id gives a text that names it, such as "device id 12 not found", so a dangling
    // reference stays visible instead of showing as a blank.
    const std::optional<AdminDevice> device = findRecord(objectId);
    return device ? device->name
                  : QStringLiteral("device id ") + QString::number(objectId) + QStringLiteral(" not found");
}

QString UiGenDevice::displayOf(const AdminDevice &r) const {
    return r.name;
}

void UiGenDevice::listFilter(Query<AdminDevice> &query, const GenControls &, qint64 parentId,
                             const QString &) const {
    // The parent's table name is ignored: the id is taken as a company's, as in the titles. With 0
    // the list is not narrowed here.
    if (parentId != 0)
        query.equal("companyId", parentId);
}

void UiGenDevice::search(Query<AdminDevice> &query, const QString &text) const {
    query.containsAny({"name"}, text);
}
