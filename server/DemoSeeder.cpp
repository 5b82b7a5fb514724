/*
 * Fills a store with linked demo records and makes sure an administrator has both a credential and
 * a user record. Seeding draws its values from a generator with a fixed start, and builds
 * resellers, companies, servers, users, databases, links, devices, tokens and statistics in that
 * order, because later records refer to earlier ones. The links rest on arithmetic over the record
 * number and on two lists kept in memory: the reseller of each company and the SQL id of each
 * user. All demo records go through one store transaction, so a failure leaves none of them
 * behind. The administrator is handled separately, and that step can be repeated without adding a
 * second record.
 */
#include "DemoSeeder.h"

#include "CloudDate.h"
#include "PasswordHasher.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

namespace {

// SplitMix64: tiny, fast and the same on every platform, which is all demo data needs.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    // The state moves by an odd constant and wraps modulo 2^64, so it passes through every 64-bit
    // value before repeating, whatever the seed. The shifts and multiplications work on a copy;
    // only the plain sum is carried to the next call.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
    // into a huge unsigned divisor.
    int below(int n) { return int(next() % quint64(n)); }
    // Takes the array by reference so that its length comes from the type; a table can grow or
    // shrink without touching the callers, though that changes the values drawn.
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[below(int(N))]; }
    // Each draw adds 16 digits, padded with zeros so that a small number does not shorten the
    // text, and the surplus is cut off at the end. hex(10) uses one draw and drops 6 digits;
    // hex(32) uses exactly two.
    QString hex(int digits) {
        QString s;
        while (s.size() < digits) {
            s += QString::number(next(), 16).rightJustified(16, QLatin1Char('0'));
        }
        return s.left(digits);
    }
    // Cuts 32 random digits into groups of 8, 4, 4, 4 and 12.
    QString uuid() {
        const QString h = hex(32);
        return h.mid(0, 8) + QLatin1Char('-') + h.mid(8, 4) + QLatin1Char('-') + h.mid(12, 4) +
               QLatin1Char('-') + h.mid(16, 4) + QLatin1Char('-') + h.mid(20, 12);
    }

private:
    quint64 m_state;
};

const char *const kFirstNames[] = {"Anna",   "Bram",   "Chloé", "Daan",   "Emma",  "Lucas",  "Marie", "Noah",
                                   "Olivia", "Pieter", "Sofia", "Thomas", "Julie", "Arthur", "Louise"};
const char *const kLastNames[] = {"Peeters",  "Janssens", "Maes",   "Jacobs",  "Mertens", "Willems", "Claes",
                                  "Goossens", "Wouters",  "Dubois", "Lambert", "Dupont",  "Martin",  "Leroy"};
const char *const kTrades[] = {"Bakery",    "Garage",   "Consulting",  "Pharmacy",   "Builders", "Florist",
                               "Logistics", "Printing", "Dental Care", "Architects", "Brewery",  "Optics"};
const char *const kPlaces[] = {"Antwerpen", "Brussel", "Gent",    "Liège",     "Namur",    "Brugge",
                               "Leuven",    "Mons",    "Hasselt", "Charleroi", "Mechelen", "Wavre"};
const char *const kLanguages[] = {"fr", "nl", "en"};
const char *const kEditions[] = {"OV.DBF", "OV.LIGHT", "OV.MONO", "OV.MULTI"};
const int kFrequencies[] = {1, 3, 6, 12};
const int kUserRoles[] = {1001, 1002, 1003};

// Decodes UTF-8, despite the name: the tables above hold accented names such as Chloé and Liège,
// and reading their bytes as Latin-1 would turn each accented letter into two characters.
QString latin(const char *text) {
    return QString::fromUtf8(text);
}

// Builds and writes one set of demo data. The generator, the clock and the lists of ids run on
// from record to record, so an object serves for a single run, and adding, removing or reordering
// a draw changes the values that come after it.
class Seeder {
public:
    Seeder(CloudStore &store, int companies) : m_store(store), m_companies(companies), m_rng(0x0A7A5EEDull) {}

    // Writes everything in one transaction, or nothing: false with `error` set.
    bool run(QList<QPair<QString, qint64>> *counts, QString *error) {
        // Holds the writer's lock until run() returns, so other writes wait for the whole seeding
        // and readers see none of it before the commit. Each early return below undoes what was
        // written.
        CloudStore::Transaction writing(m_store, error);
        if (!writing.isOpen()) {
            return false;
        }
        m_writing = &writing;
        // The divisions are chosen so that every derived company number exists. With 250 companies
        // there are 3 resellers, 3 servers, 125 databases and 25 devices; the last database
        // belongs to company 249 and the last device to company 241. The + 1 gives at least one
        // reseller and one server even for a handful of companies.
        const int resellers = m_companies / 100 + 1;
        const int servers = m_companies / 100 + 1;
        const int databases = (m_companies + 1) / 2;
        const int devices = (m_companies + 9) / 10;
        for (int i = 1; i <= resellers; ++i) {
            reseller(i);
        }
        // Must come before users, databases, links, devices, tokens and statistics, which all look
        // up the reseller chosen here for their company.
        for (int i = 1; i <= m_companies; ++i) {
            company(i, resellers);
        }
        for (int i = 1; i <= servers; ++i) {
            server(i, resellers);
        }
        // Must come before the database links and the tokens, which read the SQL ids collected
        // here.
        for (int i = 1; i <= m_companies; ++i) {
            user(i);
        }
        for (int i = 1; i <= databases; ++i) {
            database(i, servers);
        }
        for (int i = 1; i <= databases; ++i) {
            userDatabase(i);
        }
        for (int i = 1; i <= devices; ++i) {
            device(i);
        }
        for (int i = 1; i <= devices; ++i) {
            token(i);
        }
        for (int i = 1; i <= devices; ++i) {
            statistics(i);
        }
        m_writing = nullptr;
        // The loops do not stop at a failure, so this is where it is noticed; returning without a
        // commit lets the guard undo the records written before it.
        if (!m_error.isEmpty()) {
            *error = m_error;
            return false;
        }
        if (!writing.commit(error)) {
            return false;
        }
        *counts = m_counts;
        return true;
    }

private:
    // Instants move forward by a few minutes per record from 1 January 2023, UTC.
    qint64 nextInstant() {
        m_clock += qint64(60 + m_rng.below(600)) * 1000000;
        return m_clock;
    }

    // Starts a record from the table's defaults and moves the clock. Call it once per record,
    // directly before filling and putting that record, because put() derives the modified instant
    // from the same clock value. The table name must exist in the schema, as the result of find()
    // is dereferenced unchecked.
    QJsonObject base(const QString &table) {
        QJsonObject r = TableSchema::defaults(*TableSchema::find(table));
        const qint64 created = nextInstant();
        r.insert(QStringLiteral("created"), CloudDate::format(created));
        r.insert(QStringLiteral("createdBy"), QStringLiteral("seed"));
        r.insert(QStringLiteral("modifiedBy"), QStringLiteral("seed"));
        return r;
    }

    // Returns the new SQL id, or 0 once anything has failed. Counts are grouped by runs of the
    // same table, so a table's records must be put one after another; coming back to a table later
    // would start a second entry for it.
    qint64 put(const QString &table, const QJsonObject &record) {
        if (m_counts.isEmpty() || m_counts.last().first != table) {
            m_counts.append({table, 0});
        }
        ++m_counts.last().second;
        // After a failure the rest is only counted: the transaction is undone anyway.
        if (!m_error.isEmpty()) {
            return 0;
        }
        // The modified instant is 1000 microseconds after created, so a record is stamped one
        // millisecond after its creation and well before the next one, which is at least a minute
        // later.
        return m_store.insertSeeded(*m_writing, *TableSchema::find(table), record, m_clock + 1000, &m_error);
    }

    QString phone() {
        return QStringLiteral("+32 %1 %2 %3")
            .arg(2 + m_rng.below(8))
            .arg(100 + m_rng.below(900))
            .arg(10 + m_rng.below(90));
    }
    // A zero followed by nine digits, from 100000000 to 999999998, so the text is always ten
    // characters long.
    QString vat() { return QStringLiteral("0%1").arg(100000000 + m_rng.below(899999999)); }
    QString person() {
        return latin(m_rng.pick(kFirstNames)) + QLatin1Char(' ') + latin(m_rng.pick(kLastNames));
    }

    void reseller(int i) {
        QJsonObject r = base(QStringLiteral("adminreseller"));
        const QString place = latin(m_rng.pick(kPlaces));
        r.insert(QStringLiteral("name"), QStringLiteral("Orvane Partner %1 %2").arg(place).arg(i));
        r.insert(QStringLiteral("email"), QStringLiteral("partner%1@resellers.example").arg(i));
        r.insert(QStringLiteral("language"), latin(m_rng.pick(kLanguages)));
        r.insert(QStringLiteral("address"),
                 QStringLiteral("Rue du Commerce %1, %2").arg(1 + m_rng.below(200)).arg(place));
        r.insert(QStringLiteral("phone"), phone());
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        r.insert(QStringLiteral("contact"), person());
        r.insert(QStringLiteral("discount"), 5 * m_rng.below(5));
        // A reseller's reseller_Id is its own SQL id: resellers are the first records, numbered
        // from 1, as the companies' reseller_Id already assumes.
        r.insert(QStringLiteral("reseller_Id"), i);
        put(QStringLiteral("adminreseller"), r);
    }

    void company(int i, int resellers) {
        QJsonObject r = base(QStringLiteral("admincompany"));
        const QString trade = latin(m_rng.pick(kTrades));
        const QString place = latin(m_rng.pick(kPlaces));
        const int reseller = 1 + m_rng.below(resellers);
        // Company i lands at index i - 1, which holds only because run() calls this for 1, 2, 3
        // and so on without gaps.
        m_companyReseller.append(reseller);
        r.insert(QStringLiteral("code"), QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
        // The two-argument arg() fills %1 and %2 in one step, and the number then takes %3.
        r.insert(QStringLiteral("name"),
                 QStringLiteral("%1 %2 %3").arg(latin(m_rng.pick(kLastNames)), trade).arg(i));
        r.insert(QStringLiteral("reseller_Id"), reseller);
        r.insert(QStringLiteral("address"), QStringLiteral("Avenue %1 %2, %3")
                                                .arg(latin(m_rng.pick(kLastNames)))
                                                .arg(1 + m_rng.below(300))
                                                .arg(place));
        r.insert(QStringLiteral("phone"), phone());
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        r.insert(QStringLiteral("contact"), person());
        r.insert(QStringLiteral("email"), QStringLiteral("office@company%1.example").arg(i));
        r.insert(QStringLiteral("language"), latin(m_rng.pick(kLanguages)));
        r.insert(QStringLiteral("serialNumber"), QStringLiteral("SN-%1").arg(m_rng.hex(10).toUpper()));
        // About one company in four gets a comment, with a year from 2010 to 2023; the others keep
        // the table's default.
        if (m_rng.below(4) == 0) {
            r.insert(QStringLiteral("comment"),
                     QStringLiteral("Customer since %1").arg(2010 + m_rng.below(14)));
        }
        r.insert(QStringLiteral("billItemId"), latin(m_rng.pick(kEditions)));
        r.insert(QStringLiteral("billDeviceCount"), 1 + m_rng.below(20));
        r.insert(QStringLiteral("billUnitPrice"), 10 + 5 * m_rng.below(10));
        r.insert(QStringLiteral("billFrequency"), m_rng.pick(kFrequencies));
        r.insert(QStringLiteral("billFree"), m_rng.below(20) == 0);
        r.insert(QStringLiteral("billDiscount"), m_rng.below(3) * 5);
        r.insert(QStringLiteral("billStart"), r.value(QStringLiteral("created")));
        put(QStringLiteral("admincompany"), r);
    }

    void server(int i, int resellers) {
        QJsonObject r = base(QStringLiteral("adminserver"));
        r.insert(QStringLiteral("name"), QStringLiteral("sql%1").arg(i, 2, 10, QLatin1Char('0')));
        // Only %1 is filled in. The two names in braces stay in the stored text as they are, and
        // the password goes into a field of its own.
        r.insert(QStringLiteral("connectionString"),
                 QStringLiteral("Server=sql%1.cloud.example;User Id=orvane;Password={your_password};"
                                "Initial Catalog={initial_catalog};")
                     .arg(i, 2, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("password"), m_rng.hex(16));
        r.insert(QStringLiteral("reseller_Id"), 1 + m_rng.below(resellers));
        put(QStringLiteral("adminserver"), r);
    }

    // One user per company; user i belongs to company i. The administrator took SQL id 1.
    void user(int i) {
        QJsonObject r = base(QStringLiteral("adminuser"));
        const QString first = latin(m_rng.pick(kFirstNames));
        const QString last = latin(m_rng.pick(kLastNames));
        r.insert(QStringLiteral("login"), QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("password"), m_rng.hex(12));
        r.insert(QStringLiteral("email"), QStringLiteral("user%1@company%1.example").arg(i));
        r.insert(QStringLiteral("language"), latin(m_rng.pick(kLanguages)));
        r.insert(QStringLiteral("company_Id"), i);
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(i - 1));
        r.insert(QStringLiteral("firstName"), first);
        r.insert(QStringLiteral("lastName"), last);
        r.insert(QStringLiteral("role"), m_rng.pick(kUserRoles));
        r.insert(QStringLiteral("start"), r.value(QStringLiteral("created")));
        r.insert(QStringLiteral("stop"), QStringLiteral("2099-12-31T23:59:59.000Z"));
        // Keeps the id the store gave instead of assuming it equals i, since the administrator's
        // record shifts the numbering in this table. Company i's user is at index i - 1.
        m_userIds.append(put(QStringLiteral("adminuser"), r));
    }

    // Database i belongs to company 2i-1.
    void database(int i, int servers) {
        QJsonObject r = base(QStringLiteral("admindatabase"));
        const int company = 2 * i - 1;
        // Two databases in three are cloud ones with a random server. The local ones are given
        // server 1, which always exists, and use no draw for it.
        const bool cloud = m_rng.below(3) != 0;
        r.insert(QStringLiteral("name"), QStringLiteral("DB%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("type"), cloud ? QStringLiteral("sql-server") : QStringLiteral("local-only"));
        r.insert(QStringLiteral("initialCatalog"), QStringLiteral("DB%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("company_Id"), company);
        r.insert(QStringLiteral("server_Id"), cloud ? 1 + m_rng.below(servers) : 1);
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(company - 1));
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        put(QStringLiteral("admindatabase"), r);
    }

    // Links database i to the user of the company that owns it. For i = 3 that is company 5, whose
    // user id is at index 4. The database number is used directly as its SQL id, which relies on
    // that table being empty and numbered from 1.
    void userDatabase(int i) {
        QJsonObject r = base(QStringLiteral("adminuser_database"));
        const int company = 2 * i - 1;
        r.insert(QStringLiteral("user_Id"), m_userIds.at(company - 1));
        r.insert(QStringLiteral("database_Id"), i);
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(company - 1));
        r.insert(QStringLiteral("role"), m_rng.pick(kUserRoles));
        r.insert(QStringLiteral("hidePurchasePrice"), m_rng.below(4) == 0);
        put(QStringLiteral("adminuser_database"), r);
    }

    // Device i belongs to company 10i-9, which owns database 5i-4.
    void device(int i) {
        QJsonObject r = base(QStringLiteral("admindevice"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("identifier"), m_rng.uuid());
        r.insert(QStringLiteral("name"), QStringLiteral("%1's laptop").arg(latin(m_rng.pick(kFirstNames))));
        // Writes i in base 36 with at least three digits, then in capitals: device 35 gets D00Z
        // and device 36 gets D010. Up to 46655 (ZZZ) the text stays four characters long.
        r.insert(QStringLiteral("prefixId"), QStringLiteral("D%1").arg(i, 3, 36, QLatin1Char('0')).toUpper());
        r.insert(QStringLiteral("company_Id"), company);
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(company - 1));
        put(QStringLiteral("admindevice"), r);
    }

    // Ties device, user and database of one company together. For i = 3 the company is 21 and the
    // database 11, which database() gave to company 2 * 11 - 1 = 21. Changing either formula alone
    // would mix companies within a token.
    void token(int i) {
        QJsonObject r = base(QStringLiteral("admindatabasetoken"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("uuid"), m_rng.uuid());
        r.insert(QStringLiteral("device_Id"), i);
        r.insert(QStringLiteral("user_Id"), m_userIds.at(company - 1));
        r.insert(QStringLiteral("database_Id"), 5 * i - 4);
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(company - 1));
        put(QStringLiteral("admindatabasetoken"), r);
    }

    // One record per token, for a month from 202401 to 202412. The prefixes make the field names,
    // such as gets, getFaileds and getObjects, so they must match the table's fields.
    void statistics(int i) {
        QJsonObject r = base(QStringLiteral("adminstatistics"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("databaseToken_Id"), i);
        r.insert(QStringLiteral("month"), 202401 + m_rng.below(12));
        r.insert(QStringLiteral("reseller_Id"), m_companyReseller.at(company - 1));
        qint64 readTotal = 0;
        qint64 writeTotal = 0;
        for (const char *prefix : {"get", "post", "put", "delete"}) {
            QJsonArray counts;
            // Four counts of 0 to 499 per prefix. Those for get add up in readTotal; post, put and
            // delete share writeTotal, so both totals agree with the arrays stored beside them.
            for (int day = 0; day < 4; ++day) {
                const int n = m_rng.below(500);
                counts.append(n);
                (QLatin1String(prefix) == QLatin1String("get") ? readTotal : writeTotal) += n;
            }
            r.insert(QLatin1String(prefix) + QLatin1String("s"), counts);
            r.insert(QLatin1String(prefix) + QLatin1String("Faileds"), QJsonArray{0, m_rng.below(3), 0, 0});
            r.insert(QLatin1String(prefix) + QLatin1String("Objects"),
                     QJsonArray{m_rng.below(2000), 0, 0, 0});
        }
        r.insert(QStringLiteral("getTotal"), readTotal);
        r.insert(QStringLiteral("writeTotal"), writeTotal);
        put(QStringLiteral("adminstatistics"), r);
    }

    CloudStore &m_store;
    int m_companies;
    Random m_rng;
    // Microseconds since the epoch, starting at 08:00 UTC; Qt gives milliseconds, hence the factor
    // of 1000.
    qint64 m_clock = QDateTime(QDate(2023, 1, 1), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    // Reseller of each company, with company i at index i - 1.
    QList<int> m_companyReseller;
    QList<qint64> m_userIds;
    // Records per table in the order written; handed to the caller only after a successful commit.
    QList<QPair<QString, qint64>> m_counts;
    CloudStore::Transaction *m_writing = nullptr; // while run() writes
    QString m_error;                              // the first failure
};

} // namespace

// Does nothing, and reports success with empty counts, when no companies are asked for or the
// store already has some. Looking at companies alone is enough to recognise an earlier seeding, as
// its records were committed together or not at all.
bool DemoSeeder::seed(CloudStore &store, int companies, QList<QPair<QString, qint64>> *counts,
                      QString *error) {
    counts->clear();
    if (companies <= 0 || store.recordCount(*TableSchema::find(QStringLiteral("admincompany"))) > 0) {
        return true;
    }
    return Seeder(store, companies).run(counts, error);
}

// Can run at each start: a given password replaces the stored credential, an empty one leaves it
// alone, and the user record is added only when no record has this login. The credential is saved
// outside the record's transaction, so it stays even if adding the record fails.
bool DemoSeeder::ensureAdministrator(CloudStore &store, const QString &login, const QString &password,
                                     QString *error) {
    if (!password.isEmpty() && !store.setCredential(login, PasswordHasher::hash(password), error)) {
        return false;
    }
    const TableDef &users = *TableSchema::find(QStringLiteral("adminuser"));
    // The login travels as a value beside the placeholder, not as part of the SQL text, so quotes
    // in it do no harm to the query.
    const SqlCondition byLogin{QStringLiteral("login = ?"), {login}};
    if (store.syncInfo(users, byLogin, std::nullopt, std::nullopt).count == 0) {
        QJsonObject r = TableSchema::defaults(users);
        r.insert(QStringLiteral("login"), login);
        r.insert(QStringLiteral("email"), QStringLiteral("%1@orvane.example").arg(login));
        r.insert(QStringLiteral("language"), QStringLiteral("en"));
        r.insert(QStringLiteral("firstName"), QStringLiteral("Orvane"));
        r.insert(QStringLiteral("lastName"), QStringLiteral("Administrator"));
        r.insert(QStringLiteral("role"), kAdminRole);
        r.insert(QStringLiteral("createdBy"), QStringLiteral("orvane-cloud"));
        r.insert(QStringLiteral("modifiedBy"), QStringLiteral("orvane-cloud"));
        CloudStore::Transaction writing(store, error);
        // The tests run in order and stop at the first failure: no insert without an open
        // transaction, no commit after a failed insert. Leaving the block without a commit undoes
        // the insert.
        if (!writing.isOpen() ||
            store.insertSeeded(writing, users, r, CloudDate::nowMicroseconds(), error) == 0 ||
            !writing.commit(error)) {
            return false;
        }
    }
    // Reached with no credential when the password was empty and none had been stored before. The
    // user record may already be committed by then, so a later call with a password only has to
    // add the credential.
    if (!store.credential(login)) {
        *error = QStringLiteral("no password is stored for \"%1\"").arg(login);
        return false;
    }
    return true;
}
