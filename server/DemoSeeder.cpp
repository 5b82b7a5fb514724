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
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[below(int(N))]; }
    QString hex(int digits) {
        QString s;
        while (s.size() < digits) {
            s += QString::number(next(), 16).rightJustified(16, QLatin1Char('0'));
        }
        return s.left(digits);
    }
    QString uuid() {
        const QString h = hex(32);
        return h.mid(0, 8) + QLatin1Char('-') + h.mid(8, 4) + QLatin1Char('-') + h.mid(12, 4) +
               QLatin1Char('-') + h.mid(16, 4) + QLatin1Char('-') + h.mid(20, 12);
    }

private:
    quint64 state_;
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

QString latin(const char *text) {
    return QString::fromUtf8(text);
}

class Seeder {
public:
    Seeder(CloudStore &store, int companies) : store_(store), companies_(companies), rng_(0x0A7A5EEDull) {}

    QList<QPair<QString, qint64>> run() {
        const int resellers = companies_ / 100 + 1;
        const int servers = companies_ / 100 + 1;
        const int databases = (companies_ + 1) / 2;
        const int devices = (companies_ + 9) / 10;
        store_.beginBulk();
        for (int i = 1; i <= resellers; ++i) {
            reseller(i);
        }
        for (int i = 1; i <= companies_; ++i) {
            company(i, resellers);
        }
        for (int i = 1; i <= servers; ++i) {
            server(i, resellers);
        }
        for (int i = 1; i <= companies_; ++i) {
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
        store_.commitBulk();
        return counts_;
    }

private:
    // Instants move forward by a few minutes per record from 1 January 2023, UTC.
    qint64 nextInstant() {
        clock_ += qint64(60 + rng_.below(600)) * 1000000;
        return clock_;
    }

    QJsonObject base(const QString &table) {
        QJsonObject r = TableSchema::defaults(*TableSchema::find(table));
        const qint64 created = nextInstant();
        r.insert(QStringLiteral("created"), CloudDate::format(created));
        r.insert(QStringLiteral("createdBy"), QStringLiteral("seed"));
        r.insert(QStringLiteral("modifiedBy"), QStringLiteral("seed"));
        return r;
    }

    qint64 put(const QString &table, const QJsonObject &record) {
        if (counts_.isEmpty() || counts_.last().first != table) {
            counts_.append({table, 0});
        }
        ++counts_.last().second;
        return store_.bulkInsert(*TableSchema::find(table), record, clock_ + 1000);
    }

    QString phone() {
        return QStringLiteral("+32 %1 %2 %3")
            .arg(2 + rng_.below(8))
            .arg(100 + rng_.below(900))
            .arg(10 + rng_.below(90));
    }
    QString vat() { return QStringLiteral("0%1").arg(100000000 + rng_.below(899999999)); }
    QString person() {
        return latin(rng_.pick(kFirstNames)) + QLatin1Char(' ') + latin(rng_.pick(kLastNames));
    }

    void reseller(int i) {
        QJsonObject r = base(QStringLiteral("adminreseller"));
        const QString place = latin(rng_.pick(kPlaces));
        r.insert(QStringLiteral("name"), QStringLiteral("Orvane Partner %1 %2").arg(place).arg(i));
        r.insert(QStringLiteral("email"), QStringLiteral("partner%1@resellers.example").arg(i));
        r.insert(QStringLiteral("language"), latin(rng_.pick(kLanguages)));
        r.insert(QStringLiteral("address"),
                 QStringLiteral("Rue du Commerce %1, %2").arg(1 + rng_.below(200)).arg(place));
        r.insert(QStringLiteral("phone"), phone());
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        r.insert(QStringLiteral("contact"), person());
        r.insert(QStringLiteral("discount"), 5 * rng_.below(5));
        put(QStringLiteral("adminreseller"), r);
    }

    void company(int i, int resellers) {
        QJsonObject r = base(QStringLiteral("admincompany"));
        const QString trade = latin(rng_.pick(kTrades));
        const QString place = latin(rng_.pick(kPlaces));
        const int reseller = 1 + rng_.below(resellers);
        companyReseller_.append(reseller);
        r.insert(QStringLiteral("code"), QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("name"),
                 QStringLiteral("%1 %2 %3").arg(latin(rng_.pick(kLastNames)), trade).arg(i));
        r.insert(QStringLiteral("reseller_Id"), reseller);
        r.insert(QStringLiteral("address"), QStringLiteral("Avenue %1 %2, %3")
                                                .arg(latin(rng_.pick(kLastNames)))
                                                .arg(1 + rng_.below(300))
                                                .arg(place));
        r.insert(QStringLiteral("phone"), phone());
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        r.insert(QStringLiteral("contact"), person());
        r.insert(QStringLiteral("email"), QStringLiteral("office@company%1.example").arg(i));
        r.insert(QStringLiteral("language"), latin(rng_.pick(kLanguages)));
        r.insert(QStringLiteral("serialNumber"), QStringLiteral("SN-%1").arg(rng_.hex(10).toUpper()));
        if (rng_.below(4) == 0) {
            r.insert(QStringLiteral("comment"),
                     QStringLiteral("Customer since %1").arg(2010 + rng_.below(14)));
        }
        r.insert(QStringLiteral("billItemId"), latin(rng_.pick(kEditions)));
        r.insert(QStringLiteral("billDeviceCount"), 1 + rng_.below(20));
        r.insert(QStringLiteral("billUnitPrice"), 10 + 5 * rng_.below(10));
        r.insert(QStringLiteral("billFrequency"), rng_.pick(kFrequencies));
        r.insert(QStringLiteral("billFree"), rng_.below(20) == 0);
        r.insert(QStringLiteral("billDiscount"), rng_.below(3) * 5);
        r.insert(QStringLiteral("billStart"), r.value(QStringLiteral("created")));
        put(QStringLiteral("admincompany"), r);
    }

    void server(int i, int resellers) {
        QJsonObject r = base(QStringLiteral("adminserver"));
        r.insert(QStringLiteral("name"), QStringLiteral("sql%1").arg(i, 2, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("connectionString"),
                 QStringLiteral("Server=sql%1.cloud.example;User Id=orvane;Password={your_password};"
                                "Initial Catalog={initial_catalog};")
                     .arg(i, 2, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("password"), rng_.hex(16));
        r.insert(QStringLiteral("reseller_Id"), 1 + rng_.below(resellers));
        put(QStringLiteral("adminserver"), r);
    }

    // One user per company; user i belongs to company i. The administrator took SQL id 1.
    void user(int i) {
        QJsonObject r = base(QStringLiteral("adminuser"));
        const QString first = latin(rng_.pick(kFirstNames));
        const QString last = latin(rng_.pick(kLastNames));
        r.insert(QStringLiteral("login"), QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("password"), rng_.hex(12));
        r.insert(QStringLiteral("email"), QStringLiteral("user%1@company%1.example").arg(i));
        r.insert(QStringLiteral("language"), latin(rng_.pick(kLanguages)));
        r.insert(QStringLiteral("company_Id"), i);
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(i - 1));
        r.insert(QStringLiteral("firstName"), first);
        r.insert(QStringLiteral("lastName"), last);
        r.insert(QStringLiteral("role"), rng_.pick(kUserRoles));
        r.insert(QStringLiteral("start"), r.value(QStringLiteral("created")));
        r.insert(QStringLiteral("stop"), QStringLiteral("2099-12-31T23:59:59.000Z"));
        userIds_.append(put(QStringLiteral("adminuser"), r));
    }

    // Database i belongs to company 2i-1.
    void database(int i, int servers) {
        QJsonObject r = base(QStringLiteral("admindatabase"));
        const int company = 2 * i - 1;
        const bool cloud = rng_.below(3) != 0;
        r.insert(QStringLiteral("name"), QStringLiteral("DB%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("type"), cloud ? QStringLiteral("sql-server") : QStringLiteral("local-only"));
        r.insert(QStringLiteral("initialCatalog"), QStringLiteral("DB%1").arg(i, 6, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("company_Id"), company);
        r.insert(QStringLiteral("server_Id"), cloud ? 1 + rng_.below(servers) : 1);
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(company - 1));
        r.insert(QStringLiteral("vatCountry"), QStringLiteral("BE"));
        r.insert(QStringLiteral("vatNumber"), vat());
        put(QStringLiteral("admindatabase"), r);
    }

    void userDatabase(int i) {
        QJsonObject r = base(QStringLiteral("adminuser_database"));
        const int company = 2 * i - 1;
        r.insert(QStringLiteral("user_Id"), userIds_.at(company - 1));
        r.insert(QStringLiteral("database_Id"), i);
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(company - 1));
        r.insert(QStringLiteral("role"), rng_.pick(kUserRoles));
        r.insert(QStringLiteral("hidePurchasePrice"), rng_.below(4) == 0);
        put(QStringLiteral("adminuser_database"), r);
    }

    // Device i belongs to company 10i-9, which owns database 5i-4.
    void device(int i) {
        QJsonObject r = base(QStringLiteral("admindevice"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("identifier"), rng_.uuid());
        r.insert(QStringLiteral("name"), QStringLiteral("%1's laptop").arg(latin(rng_.pick(kFirstNames))));
        r.insert(QStringLiteral("prefixId"), QStringLiteral("D%1").arg(i, 3, 36, QLatin1Char('0')).toUpper());
        r.insert(QStringLiteral("company_Id"), company);
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(company - 1));
        put(QStringLiteral("admindevice"), r);
    }

    void token(int i) {
        QJsonObject r = base(QStringLiteral("admindatabasetoken"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("uuid"), rng_.uuid());
        r.insert(QStringLiteral("device_Id"), i);
        r.insert(QStringLiteral("user_Id"), userIds_.at(company - 1));
        r.insert(QStringLiteral("database_Id"), 5 * i - 4);
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(company - 1));
        put(QStringLiteral("admindatabasetoken"), r);
    }

    void statistics(int i) {
        QJsonObject r = base(QStringLiteral("adminstatistics"));
        const int company = 10 * i - 9;
        r.insert(QStringLiteral("databaseToken_Id"), i);
        r.insert(QStringLiteral("month"), 202401 + rng_.below(12));
        r.insert(QStringLiteral("reseller_Id"), companyReseller_.at(company - 1));
        qint64 readTotal = 0;
        qint64 writeTotal = 0;
        for (const char *prefix : {"get", "post", "put", "delete"}) {
            QJsonArray counts;
            for (int day = 0; day < 4; ++day) {
                const int n = rng_.below(500);
                counts.append(n);
                (QLatin1String(prefix) == QLatin1String("get") ? readTotal : writeTotal) += n;
            }
            r.insert(QLatin1String(prefix) + QLatin1String("s"), counts);
            r.insert(QLatin1String(prefix) + QLatin1String("Faileds"), QJsonArray{0, rng_.below(3), 0, 0});
            r.insert(QLatin1String(prefix) + QLatin1String("Objects"), QJsonArray{rng_.below(2000), 0, 0, 0});
        }
        r.insert(QStringLiteral("getTotal"), readTotal);
        r.insert(QStringLiteral("writeTotal"), writeTotal);
        put(QStringLiteral("adminstatistics"), r);
    }

    CloudStore &store_;
    int companies_;
    Random rng_;
    qint64 clock_ = QDateTime(QDate(2023, 1, 1), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    QList<int> companyReseller_;
    QList<qint64> userIds_;
    QList<QPair<QString, qint64>> counts_;
};

} // namespace

QList<QPair<QString, qint64>> DemoSeeder::seed(CloudStore &store, int companies) {
    if (companies <= 0 || store.recordCount(*TableSchema::find(QStringLiteral("admincompany"))) > 0) {
        return {};
    }
    return Seeder(store, companies).run();
}

bool DemoSeeder::ensureAdministrator(CloudStore &store, const QString &login, const QString &password) {
    if (!password.isEmpty()) {
        store.setCredential(login, PasswordHasher::hash(password));
    }
    const TableDef &users = *TableSchema::find(QStringLiteral("adminuser"));
    const std::string existing =
        store.listJson(users, SqlCondition{QStringLiteral("login = ?"), {login}}, std::nullopt);
    if (existing == "[]") {
        QJsonObject r = TableSchema::defaults(users);
        r.insert(QStringLiteral("login"), login);
        r.insert(QStringLiteral("email"), QStringLiteral("%1@orvane.example").arg(login));
        r.insert(QStringLiteral("language"), QStringLiteral("en"));
        r.insert(QStringLiteral("firstName"), QStringLiteral("Orvane"));
        r.insert(QStringLiteral("lastName"), QStringLiteral("Administrator"));
        r.insert(QStringLiteral("role"), kAdminRole);
        r.insert(QStringLiteral("createdBy"), QStringLiteral("orvane-cloud"));
        r.insert(QStringLiteral("modifiedBy"), QStringLiteral("orvane-cloud"));
        store.beginBulk();
        store.bulkInsert(users, r, CloudDate::nowMicroseconds());
        store.commitBulk();
    }
    return store.credential(login).has_value();
}
