/*
 * Builds the descriptions of the nine cloud tables once and checks received records against them.
 * buildTables() lists each table's own fields, makeTable() adds the fields and filter columns
 * common to all, and a last pass fills in the default records. normalize() walks a table's fields
 * and passes each value through checkValue(), which accepts it, replaces a missing or null one by
 * defaultValue(), or refuses it with a message. The tables do not change once built, so pointers
 * and references to them stay good for the rest of the run.
 */
#include "TableSchema.h"

#include "CloudDate.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using K = FieldKind;

// Puts sqlId first, so normalize() meets a bad id before any other bad value, and the five
// bookkeeping fields last.
QList<FieldDef> withCommon(QList<FieldDef> own) {
    QList<FieldDef> fields{{QStringLiteral("sqlId"), K::Int}};
    fields += own;
    fields += QList<FieldDef>{{QStringLiteral("deleted"), K::Bool},
                              {QStringLiteral("created"), K::DateTime},
                              {QStringLiteral("modified"), K::DateTime},
                              {QStringLiteral("createdBy"), K::Text},
                              {QStringLiteral("modifiedBy"), K::Text}};
    return fields;
}

// Fields and filter columns are separate lists: a field added to a table is stored and returned,
// but a filter can name it only when a column is added here as well.
TableDef makeTable(const QString &name, const QList<FieldDef> &own) {
    TableDef t;
    t.name = name;
    t.fields = withCommon(own);
    // Each table declared in buildTables() lists reseller_Id among its own fields, so that column
    // needs no check, unlike company_Id below.
    t.filterColumns = {{QStringLiteral("SQLID"), QStringLiteral("sqlid"), ColumnType::Int},
                       {QStringLiteral("Modified"), QStringLiteral("modified"), ColumnType::Date},
                       {QStringLiteral("Created"), QStringLiteral("created"), ColumnType::Date},
                       {QStringLiteral("deleted"), QStringLiteral("deleted"), ColumnType::Bool},
                       {QStringLiteral("reseller_Id"), QStringLiteral("reseller_id"), ColumnType::Int}};
    // Four tables carry company_Id: adminuser, adminserver, admindatabase and admindevice. The
    // flag and the filter column are set together, so both follow from the field list alone. The
    // comparison is case-sensitive; a differently spelt key would leave hasCompany false.
    for (const FieldDef &f : own) {
        if (f.key == QLatin1String("company_Id")) {
            t.hasCompany = true;
            t.filterColumns.append(
                {QStringLiteral("company_Id"), QStringLiteral("company_id"), ColumnType::Int});
        }
    }
    // Tied to the table's name rather than to the field, so a login field in another table would
    // not become filterable by itself.
    if (name == QLatin1String("adminuser")) {
        t.filterColumns.append({QStringLiteral("login"), QStringLiteral("login"), ColumnType::Text});
    }
    return t;
}

// Declared ahead because buildTables() needs it for the default records.
QJsonValue defaultValue(FieldKind kind);

// Declares the own fields of each table, in the order in which tables() and tableNames() report
// them. A field added here is at once accepted by normalize(), filled in when a record lacks it,
// and part of the table's default record.
QList<TableDef> buildTables() {
    // Shared by admincompany and adminreseller; a change here changes both tables.
    const QList<FieldDef> storage{{QStringLiteral("cloudStorageProvider"), K::Text},
                                  {QStringLiteral("cloudStorageJson"), K::NullableText},
                                  {QStringLiteral("emailProvider"), K::Text},
                                  {QStringLiteral("emailJson"), K::NullableText}};
    QList<FieldDef> company{
        {QStringLiteral("code"), K::Text},         {QStringLiteral("name"), K::Text},
        {QStringLiteral("reseller_Id"), K::Int},   {QStringLiteral("address"), K::Text},
        {QStringLiteral("phone"), K::Text},        {QStringLiteral("vatCountry"), K::Text},
        {QStringLiteral("vatNumber"), K::Text},    {QStringLiteral("contact"), K::Text},
        {QStringLiteral("email"), K::Text},        {QStringLiteral("language"), K::Text},
        {QStringLiteral("serialNumber"), K::Text}, {QStringLiteral("comment"), K::NullableText}};
    company += storage;
    company += QList<FieldDef>{{QStringLiteral("peppolStart"), K::DateTime},
                               {QStringLiteral("peppolStartUser_Id"), K::Int},
                               {QStringLiteral("peppolIBANs"), K::Text},
                               {QStringLiteral("peppolVatId"), K::Text},
                               {QStringLiteral("peppolNameId"), K::Text},
                               {QStringLiteral("peppolIBANIds"), K::Text},
                               {QStringLiteral("peppolHistory"), K::NullableText},
                               {QStringLiteral("peppolReasonBlocked"), K::Text},
                               {QStringLiteral("billItemId"), K::Text},
                               {QStringLiteral("billDeviceCount"), K::Int32},
                               {QStringLiteral("billUnitPrice"), K::Real32},
                               {QStringLiteral("billFrequency"), K::Int8},
                               {QStringLiteral("billFree"), K::Bool},
                               {QStringLiteral("billDiscount"), K::Real32},
                               {QStringLiteral("billComment"), K::NullableText},
                               {QStringLiteral("billStart"), K::DateTime},
                               {QStringLiteral("billStop"), K::DateTime}};

    QList<FieldDef> reseller{
        {QStringLiteral("name"), K::Text},       {QStringLiteral("email"), K::Text},
        {QStringLiteral("language"), K::Text},   {QStringLiteral("comment"), K::NullableText},
        {QStringLiteral("address"), K::Text},    {QStringLiteral("phone"), K::Text},
        {QStringLiteral("vatCountry"), K::Text}, {QStringLiteral("vatNumber"), K::Text},
        {QStringLiteral("contact"), K::Text},    {QStringLiteral("discount"), K::Real32},
        {QStringLiteral("reseller_Id"), K::Int}};
    reseller += storage;

    const QList<FieldDef> user{{QStringLiteral("login"), K::Text},
                               {QStringLiteral("password"), K::Text},
                               {QStringLiteral("email"), K::Text},
                               {QStringLiteral("language"), K::Text},
                               {QStringLiteral("company_Id"), K::Int},
                               {QStringLiteral("reseller_Id"), K::Int},
                               {QStringLiteral("dravelUserid"), K::Text},
                               {QStringLiteral("mobile"), K::Text},
                               {QStringLiteral("firstName"), K::Text},
                               {QStringLiteral("lastName"), K::Text},
                               {QStringLiteral("role"), K::Int},
                               {QStringLiteral("modules"), K::Text},
                               {QStringLiteral("comment"), K::NullableText},
                               {QStringLiteral("start"), K::DateTime},
                               {QStringLiteral("stop"), K::DateTime}};

    const QList<FieldDef> userDatabase{
        {QStringLiteral("user_Id"), K::Int},         {QStringLiteral("database_Id"), K::Int},
        {QStringLiteral("reseller_Id"), K::Int},     {QStringLiteral("role"), K::Int},
        {QStringLiteral("documentFilter"), K::Text}, {QStringLiteral("thirdPartyFilter"), K::Text},
        {QStringLiteral("itemFilter"), K::Text},     {QStringLiteral("hidePurchasePrice"), K::Bool}};

    const QList<FieldDef> server{{QStringLiteral("name"), K::Text},
                                 {QStringLiteral("connectionString"), K::Text},
                                 {QStringLiteral("password"), K::Text},
                                 {QStringLiteral("company_Id"), K::Int},
                                 {QStringLiteral("reseller_Id"), K::Int}};

    const QList<FieldDef> database{{QStringLiteral("name"), K::Text},
                                   {QStringLiteral("type"), K::Text},
                                   {QStringLiteral("connectionString"), K::Text},
                                   {QStringLiteral("initialCatalog"), K::Text},
                                   {QStringLiteral("password"), K::Text},
                                   {QStringLiteral("modules"), K::Text},
                                   {QStringLiteral("company_Id"), K::Int},
                                   {QStringLiteral("server_Id"), K::Int},
                                   {QStringLiteral("reseller_Id"), K::Int},
                                   {QStringLiteral("vatCountry"), K::Text},
                                   {QStringLiteral("vatNumber"), K::Text},
                                   {QStringLiteral("peppolProperties"), K::Text}};

    const QList<FieldDef> token{{QStringLiteral("uuid"), K::Text},
                                {QStringLiteral("device_Id"), K::Int},
                                {QStringLiteral("user_Id"), K::Int},
                                {QStringLiteral("database_Id"), K::Int},
                                {QStringLiteral("reseller_Id"), K::Int}};

    const QList<FieldDef> device{{QStringLiteral("identifier"), K::Text},
                                 {QStringLiteral("name"), K::Text},
                                 {QStringLiteral("prefixId"), K::Text},
                                 {QStringLiteral("company_Id"), K::Int},
                                 {QStringLiteral("reseller_Id"), K::Int}};

    QList<FieldDef> statistics{{QStringLiteral("databaseToken_Id"), K::Int},
                               {QStringLiteral("month"), K::Int32},
                               {QStringLiteral("reseller_Id"), K::Int}};
    // Builds twelve list fields, three for each prefix: "get" gives gets, getFaileds and
    // getObjects, "delete" gives deletes, deleteFaileds and deleteObjects. Only the pieces are
    // written here, so searching for a full key does not lead to this loop.
    for (const char *prefix : {"get", "post", "put", "delete"}) {
        const QString p = QLatin1String(prefix);
        statistics += QList<FieldDef>{{p + QStringLiteral("s"), K::IntList},
                                      {p + QStringLiteral("Faileds"), K::IntList},
                                      {p + QStringLiteral("Objects"), K::IntList}};
    }
    statistics += QList<FieldDef>{
        {QStringLiteral("getTotal"), K::Int},         {QStringLiteral("getFailedTotal"), K::Int},
        {QStringLiteral("getObjectTotal"), K::Int},   {QStringLiteral("writeTotal"), K::Int},
        {QStringLiteral("writeFailedTotal"), K::Int}, {QStringLiteral("writeObjectTotal"), K::Int}};

    QList<TableDef> tables{makeTable(QStringLiteral("admincompany"), company),
                           makeTable(QStringLiteral("adminreseller"), reseller),
                           makeTable(QStringLiteral("adminuser"), user),
                           makeTable(QStringLiteral("adminuser_database"), userDatabase),
                           makeTable(QStringLiteral("adminserver"), server),
                           makeTable(QStringLiteral("admindatabase"), database),
                           makeTable(QStringLiteral("admindatabasetoken"), token),
                           makeTable(QStringLiteral("admindevice"), device),
                           makeTable(QStringLiteral("adminstatistics"), statistics)};
    // Runs after makeTable() so that the common fields are included: adminstatistics, with 21
    // fields of its own, gets a default record of 27 keys.
    for (TableDef &t : tables) {
        for (const FieldDef &f : t.fields) {
            t.defaults.insert(f.key, defaultValue(f.kind));
        }
    }
    return tables;
}

// Gives the value stored for a key that is missing or null. Only NullableText and DateTime default
// to null; the other kinds get an empty or zero value of their own JSON type, so a reader of a
// Text or Int field never meets null in a normalized record.
QJsonValue defaultValue(FieldKind kind) {
    switch (kind) {
    case K::Text:
        // A null QString still makes a JSON string, the empty one, not a JSON null.
        return QString();
    case K::Int:
    case K::Int32:
    case K::Int8:
    case K::Real32:
        return 0;
    case K::Bool:
        return false;
    case K::IntList:
        return QJsonArray();
    case K::NullableText:
    case K::DateTime:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

// Both ends belong to the range.
struct IntRange {
    qint64 min;
    qint64 max;
};

// Asked only about the integer kinds. The default branch serves Int, whose 64 bits are the whole
// width integer() can return.
IntRange rangeOf(FieldKind kind) {
    switch (kind) {
    case K::Int8:
        return {std::numeric_limits<qint8>::min(), std::numeric_limits<qint8>::max()};
    case K::Int32:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

bool inRange(const QJsonValue &v, IntRange range) {
    // Empty for a fraction, a text or null, so those fail just like a number out of range. For
    // Int8, 127 passes while 128 and 2.5 do not.
    const std::optional<qint64> n = TableSchema::integer(v);
    return n && *n >= range.min && *n <= range.max;
}

// A text the client can store and hand back: no unpaired UTF-16 surrogate.
bool isText(const QJsonValue &v) {
    return v.isString() && v.toString().isValidUtf16();
}

// Completes the sentence "field ... must be ..." in checkValue(). The integer limits come from
// rangeOf(), which the check uses too, so message and check cannot drift apart: a billFrequency of
// 200 is answered with "an integer from -128 to 127".
QString expected(FieldKind kind) {
    switch (kind) {
    case K::Text:
        return QStringLiteral("a text");
    case K::NullableText:
        return QStringLiteral("a text or null");
    case K::Int:
    case K::Int32:
    case K::Int8:
        return QStringLiteral("an integer from %1 to %2").arg(rangeOf(kind).min).arg(rangeOf(kind).max);
    case K::Real32:
        // arg() replaces both %1 markers with the one value.
        return QStringLiteral("a number from -%1 to %1").arg(double(std::numeric_limits<float>::max()));
    case K::Bool:
        return QStringLiteral("a boolean");
    case K::DateTime:
        return QStringLiteral("an ISO-8601 date");
    case K::IntList:
        return QStringLiteral("a list of integers");
    }
    // Reached only by a value that is none of the enumerators. The switch has no default label,
    // which lets a compiler warn about a kind added without a text.
    return {};
}

// Null is accepted wherever a reader turns it into the default; the value stored is that default.
bool checkValue(const FieldDef &f, const QJsonValue &v, QJsonValue *out, QString *error) {
    // A key absent from the received object reads as undefined, so it takes the same path as an
    // explicit null: a company sent without billFree is stored with false.
    if (v.isUndefined() || v.isNull()) {
        *out = defaultValue(f.kind);
        return true;
    }
    bool ok = false;
    switch (f.kind) {
    case K::Text:
    case K::NullableText:
        ok = isText(v);
        // A string with an unpaired surrogate has the right JSON type, so the general message,
        // "must be a text", would mislead. Other wrong types fall through to that message.
        if (v.isString() && !ok) {
            *error = QStringLiteral("field \"%1\" is not valid Unicode text (unpaired surrogate)").arg(f.key);
            return false;
        }
        break;
    case K::Int:
    case K::Int32:
    case K::Int8:
        ok = inRange(v, rangeOf(f.kind));
        break;
    case K::Real32:
        // Checks the magnitude only: 1e39 is refused because a 32-bit float ends near 3.4e38,
        // while digits beyond a float's precision pass and are kept as received.
        ok = v.isDouble() && std::abs(v.toDouble()) <= double(std::numeric_limits<float>::max());
        break;
    case K::Bool:
        ok = v.isBool();
        break;
    case K::DateTime:
        // Parsing serves only as a test; what gets stored is the text as received, not a
        // reformatted date.
        ok = isText(v) && CloudDate::parse(v.toString()).has_value();
        break;
    case K::IntList: {
        ok = v.isArray();
        const QJsonArray items = v.toArray();
        // Null stands for the default as a whole field but not inside a list, so [1, null] is
        // refused. For a value that is not an array, items is empty and ok stays false.
        for (const QJsonValue &item : items) {
            ok = ok && inRange(item, rangeOf(K::Int));
        }
        break;
    }
    }
    // A wrong type or a value out of range ends here; *out is left as it was and only *error is
    // written.
    if (!ok) {
        *error = QStringLiteral("field \"%1\" must be %2").arg(f.key, expected(f.kind));
        return false;
    }
    *out = v;
    return true;
}

} // namespace

const QList<TableDef> &TableSchema::tables() {
    // Built on first use, once even when several threads arrive together, and const afterwards, so
    // reading needs no lock.
    static const QList<TableDef> all = buildTables();
    return all;
}

// Compares the name exactly, case included, and returns nullptr for an unknown table, which the
// caller has to check. The pointer refers into the static list, so the caller does not own it.
const TableDef *TableSchema::find(const QString &name) {
    for (const TableDef &t : tables()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

QStringList TableSchema::tableNames() {
    QStringList names;
    for (const TableDef &t : tables()) {
        names << t.name;
    }
    return names;
}

// Unknown keys are refused first, then a missing sqlId, then bad values in table order. A record
// with several mistakes is reported with the first one found.
bool TableSchema::normalize(const TableDef &table, const QJsonObject &in, QJsonObject *out, QString *error) {
    for (auto it = in.begin(); it != in.end(); ++it) {
        const bool known = std::any_of(table.fields.begin(), table.fields.end(),
                                       [&](const FieldDef &f) { return f.key == it.key(); });
        if (!known) {
            *error = QStringLiteral("unknown field \"%1\" for table %2").arg(it.key(), table.name);
            return false;
        }
    }
    // sqlId is the one key without a default: checkValue() would turn a missing or null one into
    // 0, which marks a record to insert. A fraction such as 1.5 passes here and is refused by
    // checkValue().
    if (!in.value(QLatin1String("sqlId")).isDouble()) {
        *error = QStringLiteral("field \"sqlId\" must be an integer");
        return false;
    }
    // Built apart and assigned at the end, so a refused record leaves *out unchanged, and in and
    // *out may be the same object.
    QJsonObject result;
    // Driven by the table's fields, not by the received keys, which is what puts every key into
    // the result.
    for (const FieldDef &f : table.fields) {
        QJsonValue v;
        if (!checkValue(f, in.value(f.key), &v, error)) {
            return false;
        }
        result.insert(f.key, v);
    }
    *out = result;
    return true;
}

std::optional<qint64> TableSchema::integer(const QJsonValue &value) {
    // Qt keeps a whole JSON number that fits as a 64-bit integer; anything else has no exact
    // integer, whatever default toInteger() is given.
    const qint64 a = value.toInteger(0);
    // A failed conversion returns the default it was given, so two different defaults expose it:
    // 1.5 yields 0 and then 1, while 7 yields 7 twice and a real 0 yields 0 twice. A single call
    // could not tell 0 from a failure.
    const qint64 b = value.toInteger(1);
    if (!value.isDouble() || a != b) {
        return std::nullopt;
    }
    return a;
}

// Hands out a copy of the record prepared by buildTables(), so a caller can change it without
// touching the shared table.
QJsonObject TableSchema::defaults(const TableDef &table) {
    return table.defaults;
}
