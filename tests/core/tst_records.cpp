/*
 * Checks how model records are read from and written to JSON: which missing, null or mistyped
 * values are accepted, which reject the record, how dates are normalized, and what key order and
 * log text come out. The rule tables send a company through fromJson and then toJson and compare
 * the raw JSON of one key, so a row covers both directions. The list tests add that one bad
 * element rejects the whole list, while invalid Unicode is replaced and reported by position. The
 * chunk test holds decoding in pieces to the result of decoding the whole text.
 */
#include "base/Clock.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabaseToken.h"
#include "model/AdminDevice.h"
#include "model/AdminLog.h"
#include "model/AdminStatistics.h"
#include "model/AdminUser.h"
#include "model/AdminUserDatabase.h"
#include "model/JsonArrayChunks.h"
#include "model/TableLastSync.h"

#include <QTest>
#include <stdexcept>

namespace {
// A minimal valid company object with one key replaced or added.
QByteArray companyWith(const QByteArray &key, const QByteArray &rawValue) {
    // The blank after "ann" is deliberate: the row "createdBy kept as is" expects it to survive.
    // The closing brace is added only on return, so keys can still be appended.
    QByteArray json =
        "{\"sqlId\":12,\"code\":\"C1\",\"name\":\"Alpha\",\"createdBy\":\"ann \",\"modifiedBy\":\"bob\"";
    if (!key.isEmpty()) {
        // Quotes and colon are part of the search, so only a whole key matches and not a text or a
        // longer key containing the same letters.
        const QByteArray needle = '"' + key + "\":";
        const qsizetype at = json.indexOf(needle);
        if (at >= 0) {
            // The value is taken to end at the next comma, which holds because no value in the
            // base text contains one. The last key, modifiedBy, has no comma after it and runs to
            // the end.
            qsizetype end = json.indexOf(',', at);
            if (end < 0)
                end = json.size();
            // A null rawValue, unlike an empty one, removes the key. A dummy key takes its place
            // so that the commas around it stay valid; the reader ignores keys it does not know.
            json.replace(at, end - at, rawValue.isNull() ? QByteArray("\"removed\":0") : needle + rawValue);
        } else if (!rawValue.isNull()) {
            json += ',' + needle + rawValue;
        }
    }
    return json + '}';
}

// Gives the value as raw JSON text, so that the number 3 and the text "3", or null and "", stay
// distinguishable in a comparison.
QByteArray jsonOf(const JsonMap &map, const QString &key) {
    QByteArray out;
    JsonWriter::appendValue(out, map.value(key));
    return out;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // A row puts raw under key, reads the object and looks at jsonKey in what is written back. The
    // two keys differ only where the changed key is not the one of interest.
    void readingRules_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("raw");      // null QByteArray: the key is removed
        QTest::addColumn<QByteArray>("jsonKey");  // key read back through toJson
        QTest::addColumn<QByteArray>("expected"); // "" : the object is rejected

        QTest::newRow("deleted missing")
            << QByteArray("deleted") << QByteArray() << QByteArray("deleted") << QByteArray("false");
        QTest::newRow("deleted null")
            << QByteArray("deleted") << QByteArray("null") << QByteArray("deleted") << QByteArray("false");
        QTest::newRow("trailing blanks go, leading stay") << QByteArray("name") << QByteArray("\"  Alpha  \"")
                                                          << QByteArray("name") << QByteArray("\"  Alpha\"");
        // An empty text is expected as two quote characters, so it cannot be confused with the
        // empty value that stands for rejection.
        QTest::newRow("text null is empty")
            << QByteArray("name") << QByteArray("null") << QByteArray("name") << QByteArray("\"\"");
        QTest::newRow("may-be-absent text null is empty")
            << QByteArray("comment") << QByteArray("null") << QByteArray("comment") << QByteArray("\"\"");
        // An empty key leaves the base object as it is. Unlike name, createdBy keeps its trailing
        // blank.
        QTest::newRow("createdBy kept as is")
            << QByteArray() << QByteArray() << QByteArray("createdBy") << QByteArray("\"ann \"");
        QTest::newRow("integer truncated") << QByteArray("billDeviceCount") << QByteArray("3.9")
                                           << QByteArray("billDeviceCount") << QByteArray("3");
        QTest::newRow("negative truncated toward zero") << QByteArray("reseller_Id") << QByteArray("-3.9")
                                                        << QByteArray("reseller_Id") << QByteArray("-3");
        QTest::newRow("real null is 0") << QByteArray("billDiscount") << QByteArray("null")
                                        << QByteArray("billDiscount") << QByteArray("0");
        // The digits must be written for 32-bit precision: 0.1 stored as a float and widened to
        // double would print as 0.10000000149011612.
        QTest::newRow("real32 keeps its digits") << QByteArray("billUnitPrice") << QByteArray("0.1")
                                                 << QByteArray("billUnitPrice") << QByteArray("0.1");
        // A date without an offset is written without "Z" and must not be shifted to UTC. Three
        // fraction digits are written even if the input had none.
        QTest::newRow("local date stays local")
            << QByteArray("created") << QByteArray("\"2024-05-01T10:00:00\"") << QByteArray("created")
            << QByteArray("\"2024-05-01T10:00:00.000\"");
        QTest::newRow("UTC date stays UTC")
            << QByteArray("created") << QByteArray("\"2024-05-01T10:00:00Z\"") << QByteArray("created")
            << QByteArray("\"2024-05-01T10:00:00.000Z\"");
        QTest::newRow("offset becomes UTC")
            << QByteArray("created") << QByteArray("\"2024-05-01T12:00:00+02:00\"") << QByteArray("created")
            << QByteArray("\"2024-05-01T10:00:00.000Z\"");
        // Six fraction digits are written when milliseconds cannot hold the value.
        QTest::newRow("microseconds kept")
            << QByteArray("modified") << QByteArray("\"2024-05-01T10:00:00.123456Z\"")
            << QByteArray("modified") << QByteArray("\"2024-05-01T10:00:00.123456Z\"");
        // A text that is no date only loses the date; the record is kept. A date given as a number
        // rejects the record, as the last row shows.
        QTest::newRow("no date is absent") << QByteArray("modified") << QByteArray("\"yesterday\"")
                                           << QByteArray("modified") << QByteArray("null");
        // The nested value has to be skipped as a whole, otherwise the keys after it would be
        // misread.
        QTest::newRow("unknown key ignored")
            << QByteArray("extra") << QByteArray("[1,{\"a\":2}]") << QByteArray("sqlId") << QByteArray("12");
        QTest::newRow("escaped text") << QByteArray("name") << QByteArray("\"a\\\"b\\\\c\\n\\u00e9\"")
                                      << QByteArray("name") << QByteArray("\"a\\\"b\\\\c\\né\"");

        // From here on expected is empty: the object must be refused. sqlId is stricter than the
        // other integers: 12.0 is rejected, although billDeviceCount accepts 3.9 and cuts it to 3.
        QTest::newRow("sqlId real") << QByteArray("sqlId") << QByteArray("12.0") << QByteArray("sqlId")
                                    << QByteArray();
        QTest::newRow("sqlId missing")
            << QByteArray("sqlId") << QByteArray() << QByteArray("sqlId") << QByteArray();
        QTest::newRow("sqlId null") << QByteArray("sqlId") << QByteArray("null") << QByteArray("sqlId")
                                    << QByteArray();
        QTest::newRow("createdBy missing")
            << QByteArray("createdBy") << QByteArray() << QByteArray("createdBy") << QByteArray();
        // Null is an empty text for name but not for modifiedBy, which has to be a real text.
        QTest::newRow("modifiedBy null")
            << QByteArray("modifiedBy") << QByteArray("null") << QByteArray("modifiedBy") << QByteArray();
        QTest::newRow("text given a number")
            << QByteArray("name") << QByteArray("5") << QByteArray("name") << QByteArray();
        QTest::newRow("number given a text")
            << QByteArray("reseller_Id") << QByteArray("\"5\"") << QByteArray("reseller_Id") << QByteArray();
        QTest::newRow("boolean given a number")
            << QByteArray("billFree") << QByteArray("1") << QByteArray("billFree") << QByteArray();
        QTest::newRow("date given a number")
            << QByteArray("created") << QByteArray("20240501") << QByteArray("created") << QByteArray();
    }

    void readingRules() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, jsonKey);
        QFETCH(QByteArray, expected);
        QString error;
        const std::optional<AdminCompany> company = AdminCompany::fromJson(companyWith(key, raw), &error);
        if (expected.isEmpty()) {
            QVERIFY(!company);
            // The message must name the offending key, so that a rejected record can be traced to
            // its field.
            QVERIFY2(error.contains(QString::fromLatin1(jsonKey)), qPrintable(error));
            return;
        }
        QVERIFY2(company, qPrintable(error));
        QCOMPARE(jsonOf(company->toJson(), QString::fromLatin1(jsonKey)), expected);
    }

    void isoDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "" : absent
        QTest::newRow("UTC") << QStringLiteral("2024-05-01T10:00:00Z")
                             << QStringLiteral("2024-05-01T10:00:00.000Z");
        // 23:30 at one hour behind UTC is 00:30 UTC on the next day, so day, month and year all
        // carry over.
        QTest::newRow("negative offset")
            << QStringLiteral("2024-12-31T23:30:00-01:00") << QStringLiteral("2025-01-01T00:30:00.000Z");
        QTest::newRow("offset without colon")
            << QStringLiteral("2024-05-01T12:00:00+0200") << QStringLiteral("2024-05-01T10:00:00.000Z");
        // The seventh digit is cut, not rounded: rounding would give .123457.
        QTest::newRow("seven fraction digits") << QStringLiteral("2024-05-01T10:00:00.1234567Z")
                                               << QStringLiteral("2024-05-01T10:00:00.123456Z");
        QTest::newRow("no seconds") << QStringLiteral("2024-05-01T10:00Z")
                                    << QStringLiteral("2024-05-01T10:00:00.000Z");
        // A date alone means local midnight, hence no "Z" in the result.
        QTest::newRow("date only, local")
            << QStringLiteral("2024-05-01") << QStringLiteral("2024-05-01T00:00:00.000");
        // Half a second before the epoch is a negative time, yet its fraction must still be
        // written as .500 of second 59.
        QTest::newRow("before 1970") << QStringLiteral("1969-12-31T23:59:59.5Z")
                                     << QStringLiteral("1969-12-31T23:59:59.500Z");
        // An impossible day is refused, not rolled over to 1 March. Hour 24 is likewise not read
        // as midnight of the next day.
        QTest::newRow("30 February") << QStringLiteral("2024-02-30T10:00:00Z") << QString();
        QTest::newRow("hour 24") << QStringLiteral("2024-05-01T24:00:00Z") << QString();
        // The whole text must be used up; a valid date with letters after it is no date.
        QTest::newRow("trailing text") << QStringLiteral("2024-05-01T10:00:00Zulu") << QString();
        QTest::newRow("empty fraction") << QStringLiteral("2024-05-01T10:00:00.Z") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void isoDates() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DateTime::fromIsoString(text).toIsoString(), expected);
    }

    // Covers valid JSON of the wrong kind, an object cut off in the middle, and text that is not
    // JSON. Each must leave a message, not only fail.
    void notJsonOrNotAnObjectIsAFailure() {
        for (const QByteArray &text :
             {QByteArray("[1]"), QByteArray("{\"sqlId\":"), QByteArray("nonsense")}) {
            QString error;
            QVERIFY(!AdminCompany::fromJson(text, &error));
            QVERIFY(!error.isEmpty());
        }
    }

    void statisticsLists_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("values") << QByteArray("[0, 5, 0]") << QList<qint64>{0, 5, 0};
        // Truncation goes toward zero, so -2.5 becomes -2 and not -3.
        QTest::newRow("reals truncated") << QByteArray("[1.9, -2.5]") << QList<qint64>{1, -2};
        QTest::newRow("null") << QByteArray("null") << QList<qint64>{};
        QTest::newRow("empty") << QByteArray("[]") << QList<qint64>{};
    }
    void statisticsLists() {
        QFETCH(QByteArray, raw);
        QFETCH(QList<qint64>, expected);
        const auto statistics = AdminStatistics::fromJson(
            "{\"sqlId\":1,\"createdBy\":\"\",\"modifiedBy\":\"\",\"gets\":" + raw + "}");
        QVERIFY(statistics);
        QCOMPARE(statistics->gets, expected);
        // The input has no "posts" key: a missing list reads as empty and does not reject the
        // record.
        QVERIFY(statistics->posts.isEmpty());
    }

    void newCompanyWritesEveryKeyInOrder() {
        const AdminCompany company;
        const JsonMap json = company.toJson();
        // Each piece of the literal ends with a blank before the next begins; without it two keys
        // would merge into one when the text is split.
        const QStringList expectedKeys =
            QString::fromLatin1("sqlId code name reseller_Id address phone vatCountry vatNumber contact "
                                "email language serialNumber comment "
                                "cloudStorageProvider cloudStorageJson emailProvider emailJson peppolStart "
                                "peppolStartUser_Id peppolIBANs "
                                "peppolVatId peppolNameId peppolIBANIds peppolHistory peppolReasonBlocked "
                                "billItemId billDeviceCount "
                                "billUnitPrice billFrequency billFree billDiscount billComment billStart "
                                "billStop deleted created modified "
                                "createdBy modifiedBy")
                .split(QLatin1Char(' '));
        // Order counts here, not just presence: adding or moving a field in the record means
        // changing this list too.
        QCOMPARE(json.keys(), expectedKeys);
        const QByteArray text = json.toJson();
        QVERIFY(text.startsWith("{\"sqlId\":0,\"code\":\"\",\"name\":\"\""));
        // An unset optional text is written as null, while a plain text such as code is written as
        // "".
        QVERIFY(text.contains("\"comment\":null"));
        QVERIFY(text.contains("\"peppolStart\":null"));
        // These two belong to local bookkeeping and must not appear in the exported JSON.
        QVERIFY(!text.contains("isToSynchronize"));
        QVERIFY(!text.contains("synchronizeError"));
    }

    void everyFieldRoundTrips() {
        AdminUserDatabase link;
        link.externalIntId = 7;
        link.userId = 3;
        link.databaseId = 4;
        link.role = 2;
        link.documentFilter = QStringLiteral("x = 'y'");
        // Set to an empty text, in contrast to itemFilter, which is left unset. The first is
        // written as "", the second as null.
        link.thirdPartyFilter = QString();
        link.hidePurchasePrice = true;
        // The last microsecond of a year shows any rounding at once, since it would carry into
        // 2024.
        link.created = DateTime::fromIsoString(u"2023-12-31T23:59:59.999999Z");
        link.createdBy = QStringLiteral("ann");
        link.modifiedBy = QStringLiteral("bob");
        // The first toJson builds the JsonMap, the second turns it into text.
        const auto back = AdminUserDatabase::fromJson(link.toJson().toJson());
        QVERIFY(back);
        // The absent itemFilter comes back as "", everything else unchanged.
        QCOMPARE(back->toJson().toJson(),
                 link.toJson().toJson().replace("\"itemFilter\":null", "\"itemFilter\":\"\""));
        QCOMPARE(back->created, link.created);
        // The value is present but empty: after one round trip the difference between unset and
        // empty is lost for this field.
        QCOMPARE(back->itemFilter, std::optional<QString>(QString()));
    }

    void oneBadElementRejectsTheList() {
        QString error;
        const QByteArray good = "{\"sqlId\":1,\"createdBy\":\"\",\"modifiedBy\":\"\"}";
        QCOMPARE(AdminDevice::listFromJson('[' + good + ',' + good + ']')->size(), 2);
        // The second element has its sqlId as a text. The good first element must not be returned
        // alone; the whole list is refused.
        QVERIFY(!AdminDevice::listFromJson(
            '[' + good + ",{\"sqlId\":\"2\",\"createdBy\":\"\",\"modifiedBy\":\"\"}]", &error));
        QVERIFY2(error.contains(QLatin1String("sqlId")), qPrintable(error));
        // A single object is not accepted as a list of one, whereas "[]" below is a valid list
        // without records.
        QVERIFY(!AdminDevice::listFromJson(good, &error));
        QCOMPARE(AdminDevice::listFromJson("[]")->size(), 0);
    }

    // A list cut into chunks as its bytes arrive decodes to the same records as the whole text,
    // and a broken text fails with the same words (record number and byte of the whole list),
    // however the bytes are split.
    void chunkedListDecodesLikeTheWhole_data() {
        QTest::addColumn<QByteArray>("json");
        // The name holds commas, brackets, braces and escaped quotes, and ends in an escaped
        // backslash right before the closing quote. Cutting the list must neither split inside the
        // text nor take that last quote for an escaped one.
        const QByteArray a = companyWith("name", "\"a, [b] {c} \\\"quoted\\\" \\\\\"");
        const QByteArray b = companyWith("sqlId", "13");
        const QByteArray c = companyWith("sqlId", "14");
        const QByteArray list = " [ " + a + " ,\n" + b + "," + c + "," + b + " ] ";
        QTest::newRow("records with brackets and quotes in texts") << list;
        QTest::newRow("empty list") << QByteArray(" [ ] ");
        // The fourth record is the bad one, so the error has to count records from the start of
        // the list, not from the start of its chunk.
        QTest::newRow("bad record in a later chunk")
            << '[' + a + ',' + b + ',' + c + ',' + companyWith("sqlId", "\"x\"") + ']';
        QTest::newRow("not a list") << QByteArray("  ") + a;
        // Each record in it is complete; only the end of input shows that the list is not.
        QTest::newRow("list that never closes") << '[' + a + ',' + b + ',' + c;
        QTest::newRow("text after the list") << '[' + a + "] x";
        QTest::newRow("element that is no object") << '[' + a + ",3," + b + ']';
        QTest::newRow("nothing") << QByteArray();
    }
    void chunkedListDecodesLikeTheWhole() {
        QFETCH(QByteArray, json);
        QString wholeError;
        const std::optional<QList<AdminCompany>> whole = AdminCompany::listFromJson(json, &wholeError);
        // The pieces are single bytes, seven bytes, and one longer than the text, which hands it
        // over in one go. Empty input makes no append call, and only finish() runs.
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7), json.size() + 1}) {
            QList<AdminCompany> records;
            QString error;
            JsonArrayChunks chunks(40, [&](QByteArray chunk, qint64 offset) {
                // Each chunk is decoded as a list of its own. ListPosition passes on the number of
                // records already read and the chunk's byte offset, from which the error can give
                // positions in the whole list.
                const std::optional<QList<AdminCompany>> decoded = AdminCompany::listFromJson(
                    std::move(chunk), &error, nullptr, ListPosition{records.size(), offset});
                // Throwing leaves append or finish at the first failure, before later input could
                // touch error, which listFromJson has already filled.
                if (!decoded)
                    throw std::runtime_error("stop");
                // Added only after a successful decode, so records.size() stays the number of
                // records before the next chunk.
                records += *decoded;
            });
            try {
                for (qsizetype at = 0; at < json.size(); at += pieceSize)
                    chunks.append(QByteArrayView(json).sliced(at, std::min(pieceSize, json.size() - at)));
                chunks.finish();
            } catch (const std::runtime_error &) {
            }
            QCOMPARE(error, wholeError);
            // On failure, records may still hold elements of earlier chunks while the whole decode
            // returns none, so only the error is compared.
            if (whole) {
                QCOMPARE(records.size(), whole->size());
                for (qsizetype i = 0; i < records.size(); ++i) {
                    QCOMPARE(records[i].externalIntId, whole->at(i).externalIntId);
                    QCOMPARE(records[i].name, whole->at(i).name);
                }
            }
        }
    }

    // Texts that are not valid Unicode keep their record: the bad sequence reads as U+FFFD and
    // the record's position is reported; valid escapes and characters are read as they are.
    void invalidUnicodeKeepsTheRecord_data() {
        QTest::addColumn<QByteArray>("name"); // as it stands between the quotes
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("replaced");
        const QString fffd(QChar::ReplacementCharacter);
        QTest::newRow("plain") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9") << false;
        // The last two escapes are a valid surrogate pair and must join into the single character
        // U+1F600.
        QTest::newRow("escapes") << QByteArray("a\\\"b\\n\\u00e9\\ud83d\\ude00")
                                 << QStringLiteral("a\"b\n\u00e9\U0001F600") << false;
        QTest::newRow("lone high surrogate")
            << QByteArray("x\\ud800y") << QStringLiteral("x") + fffd + QStringLiteral("y") << true;
        QTest::newRow("lone low surrogate") << QByteArray("\\udc00") << fffd << true;
        // The escape after the high surrogate is an ordinary "A" and must not be swallowed as the
        // missing second half.
        QTest::newRow("high then no low")
            << QByteArray("\\ud800\\u0041") << fffd + QStringLiteral("A") << true;
        // Only the backslash and u are replaced; the digits 12 stay as text, and the closing quote
        // must still end the string.
        QTest::newRow("broken escape")
            << QByteArray("a\\u12") << QStringLiteral("a") + fffd + QStringLiteral("12") << true;
        // The literal is split because a hex escape takes every hex digit that follows: "\xffb"
        // would be read as one number.
        QTest::newRow("byte that is not UTF-8") << QByteArray("a\xff"
                                                              "b")
                                                << QStringLiteral("a") + fffd + QStringLiteral("b") << true;
        // Two bytes of a three-byte sequence give one replacement character, while the surrogate
        // bytes in the next row give one each, three in all.
        QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << QStringLiteral("a") + fffd << true;
        QTest::newRow("surrogate as UTF-8 bytes") << QByteArray("\xed\xa0\x80") << fffd + fffd + fffd << true;
    }
    void invalidUnicodeKeepsTheRecord() {
        QFETCH(QByteArray, name);
        QFETCH(QString, expected);
        QFETCH(bool, replaced);
        const QByteArray other = "{\"sqlId\":1,\"name\":\"fine\",\"createdBy\":\"\",\"modifiedBy\":\"\"}";
        // The damaged name sits in the second record, so a neighbour before it shows that the rest
        // of the list is unaffected.
        const QByteArray json =
            '[' + other + ",{\"sqlId\":2,\"name\":\"" + name + "\",\"createdBy\":\"\",\"modifiedBy\":\"\"}]";
        QString error;
        QList<qsizetype> positions;
        const std::optional<QList<AdminCompany>> companies =
            AdminCompany::listFromJson(json, &error, &positions);
        QVERIFY2(companies, qPrintable(error));
        QCOMPARE(companies->size(), 2);
        QCOMPARE(companies->at(0).name, QStringLiteral("fine"));
        QCOMPARE(companies->at(1).name, expected);
        // Positions count from 0, hence 1 for the second record. It is listed once, even when its
        // text needed three replacements.
        QCOMPARE(positions, replaced ? QList<qsizetype>{1} : QList<qsizetype>{});
    }

    void textForms() {
        AdminCompany company;
        company.code = QStringLiteral("C1");
        company.name = QStringLiteral("Alpha");
        company.externalIntId = 12;
        // Each pair ends with a blank, also the last one. Passing true adds externalIntId.
        QCOMPARE(company.toString(), QStringLiteral("code = C1 name = Alpha "));
        QCOMPARE(company.toString(true), QStringLiteral("code = C1 name = Alpha externalIntId = 12 "));
        AdminDevice device;
        device.identifier = QStringLiteral("D");
        device.name = QStringLiteral("N");
        device.prefixId = QStringLiteral("P");
        QCOMPARE(device.toString(), QStringLiteral("identifier = D name = N prefixId = P "));
        AdminStatistics statistics;
        statistics.tokenId = 4;
        statistics.month = 202405;
        QCOMPARE(statistics.toString(), QStringLiteral("tokenId = 4 month = 202405 "));
        AdminLog log;
        log.message = QStringLiteral("m");
        // A log record gives no text at all, even with a message set and true passed.
        QCOMPARE(log.toString(true), QString());
        // A device's database token is a key: the log lines never show it.
        AdminDatabaseToken token;
        token.uuid = QStringLiteral("6f1c0b6e-93a2-4c55-8d1e-2b7a9e0c4f11");
        token.externalIntId = 3;
        QCOMPARE(token.toString(true), QStringLiteral("uuid = ******** externalIntId = 3 "));
    }

    void tableLastSyncNumbersMustBePresent() {
        const QByteArray full =
            "{\"tableName\":\"admincompany\",\"isUpdatedOnly\":null,\"changeTrackingVersion\":5,"
            "\"lastUpdate\":null,\"filter\":\"\",\"count\":3,\"maxSqlId\":99}";
        const auto sync = TableLastSync::fromJson(full);
        QVERIFY(sync);
        // Null reads as false here, although a fresh record starts with true, as the end of this
        // test shows.
        QCOMPARE(sync->isUpdatedOnly, false);
        QCOMPARE(sync->maxSqlId, 99);
        QByteArray withoutCount = full;
        // The comma goes with the key, so the text stays valid JSON and the failure can only come
        // from the missing number.
        withoutCount.replace("\"count\":3,", "");
        QString error;
        QVERIFY(!TableLastSync::fromJson(withoutCount, &error));
        QVERIFY(error.contains(QLatin1String("count")));
        TableLastSync fresh;
        fresh.tableName = QStringLiteral("adminuser");
        QCOMPARE(fresh.toJson().toJson(),
                 QByteArray("{\"tableName\":\"adminuser\",\"isUpdatedOnly\":true,\"changeTrackingVersion\":0,"
                            "\"lastUpdate\":null,\"filter\":\"\",\"count\":0,\"maxSqlId\":0}"));
    }
};

// Runs the tests with a QCoreApplication, as records need no GUI. The moc include must follow
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
