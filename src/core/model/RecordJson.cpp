/*
 * Turns JSON text into records, and records into JSON or log text, driven by each record type's
 * field table. Reading goes from fromJson or listFromJson through readObject, which pairs keys
 * with fields, to readField and ValueReader, which convert a value by its member type; the first
 * failure sets a message and drops the whole result. Parsing is on demand: values are read once,
 * in text order, and parser and text must outlive them. TextRepairs travels along to mark records
 * with replaced characters. Writing goes through fieldToJson, which the log text uses too.
 */
#include "RecordJson.h"

#include "AdminCompany.h"
#include "AdminDatabase.h"
#include "AdminDatabaseToken.h"
#include "AdminDevice.h"
#include "AdminLog.h"
#include "AdminReseller.h"
#include "AdminServer.h"
#include "AdminStatistics.h"
#include "AdminUser.h"
#include "AdminUserDatabase.h"
#include "TableLastSync.h"
#include "base/Utf8Repair.h"

#include <QJsonArray>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace ondemand = simdjson::ondemand;

namespace {

// The document's repairs, and whether the record being read holds a replaced sequence.
struct TextRepairs {
    // Serves the whole text, whereas the flag below is cleared by listFromJson before each record.
    Utf8Repair utf8;
    bool replacedInRecord = false;
};

// Reading one JSON value into a field; false (with *why set) when its JSON type is wrong.
struct ValueReader {
    // A cursor into the parser's text, good for one forward read, which is why the type is found
    // beforehand and kept beside it.
    ondemand::value &value;
    ondemand::json_type type;
    unsigned flags;
    QString &why;
    TextRepairs &repairs;

    bool isNull() const { return type == ondemand::json_type::null; }

    // The text of a string value; texts that are not valid Unicode are kept with U+FFFD.
    bool readString(std::string &buffer, std::string_view &text) {
        ondemand::raw_json_string raw;
        if (type != ondemand::json_type::string || value.get_raw_json_string().get(raw) != simdjson::SUCCESS)
            return false;
        // The raw text starts just after the opening quote. The parser has already paired the
        // quotes, so the scan needs no length check.
        const char *begin = raw.raw();
        const char *end = begin;
        while (*end != '"' && *end != '\\')
            ++end;
        // Without a backslash the text is used where it stands in the document, with no copy.
        if (*end == '"') {
            text = std::string_view(begin, size_t(end - begin));
        } else {
            // Escapes are decoded into the caller's `buffer`, because `text` is only a view and
            // has to stay valid after this method returns.
            bool replaced = false;
            buffer = Utf8Repair::unescapeJsonString(begin, &end, &replaced);
            text = buffer;
            repairs.replacedInRecord |= replaced;
        }
        // Asks whether the repair made before parsing touched this string; `|=` keeps what earlier
        // strings of the record reported.
        repairs.replacedInRecord |= repairs.utf8.within(begin, end);
        return true;
    }

    bool readText(QString &out) {
        // Null is accepted by all the readers and gives the type's empty value; readObject turns
        // it away beforehand for Required fields.
        if (isNull()) {
            out = QString(QLatin1String(""));
            return true;
        }
        std::string buffer;
        std::string_view text;
        if (!readString(buffer, text))
            return fail(QStringLiteral("a text"));
        out = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (!(flags & KeepSpaces)) {
            // Trailing white space goes, leading white space stays.
            qsizetype end = out.size();
            // The test on 0 comes first, so a text of blanks alone ends up empty instead of
            // reading before its start.
            while (end > 0 && out.at(end - 1).isSpace())
                --end;
            out.truncate(end);
        }
        return true;
    }

    bool readInteger(qint64 &out) {
        if (isNull()) {
            out = 0;
            return true;
        }
        if (type != ondemand::json_type::number)
            return fail(QStringLiteral("a number"));
        ondemand::number_type numberType;
        if (value.get_number_type().get(numberType) != simdjson::SUCCESS)
            return fail(QStringLiteral("a number"));
        // What goes on below is a real number or an integer too large for qint64. With IntegerOnly
        // both are refused, even 1.0.
        if (numberType == ondemand::number_type::signed_integer) {
            int64_t integer = 0;
            if (value.get_int64().get(integer) != simdjson::SUCCESS)
                return fail(QStringLiteral("a number"));
            out = integer;
            return true;
        }
        if (flags & IntegerOnly)
            return fail(QStringLiteral("an integer"));
        double real = 0;
        // The bound lies just under 2^63, about 9.223e18, because converting a double outside the
        // range of qint64 is undefined. -2.7 passes and becomes -2.
        if (value.get_double().get(real) != simdjson::SUCCESS || !std::isfinite(real) ||
            std::fabs(real) >= 9.2e18)
            return fail(QStringLiteral("a number within range"));
        out = qint64(std::trunc(real)); // real numbers are truncated toward zero
        return true;
    }

    bool readReal(double &out) {
        if (isNull()) {
            out = 0;
            return true;
        }
        if (type != ondemand::json_type::number || value.get_double().get(out) != simdjson::SUCCESS)
            return fail(QStringLiteral("a number"));
        return true;
    }

    bool readBool(bool &out) {
        if (isNull()) {
            out = false;
            return true;
        }
        if (type != ondemand::json_type::boolean || value.get_bool().get(out) != simdjson::SUCCESS)
            return fail(QStringLiteral("a boolean"));
        return true;
    }

    bool readDateTime(DateTime &out) {
        if (isNull()) {
            // A default DateTime is invalid, which stands for absent; fieldToJson writes it back
            // as null.
            out = {};
            return true;
        }
        std::string buffer;
        std::string_view text;
        if (!readString(buffer, text))
            return fail(QStringLiteral("a date text"));
        // A text that is no date gives an absent value, not a failure.
        out = DateTime::fromIsoString(text);
        return true;
    }

    bool readIntegerList(QList<qint64> &out) {
        out.clear();
        if (isNull())
            return true;
        ondemand::array array;
        if (type != ondemand::json_type::array || value.get_array().get(array) != simdjson::SUCCESS)
            return fail(QStringLiteral("a list"));
        for (auto element : array) {
            ondemand::value item;
            ondemand::json_type itemType;
            if (element.get(item) != simdjson::SUCCESS || item.type().get(itemType) != simdjson::SUCCESS)
                return fail(QStringLiteral("a list of numbers"));
            qint64 number = 0;
            // Elements are read with no flags, whatever the field's own are: [1, null, 2.9] gives
            // 1, 0 and 2. Sharing `why` lets the element's message reach the caller.
            ValueReader itemReader{item, itemType, NoFlag, why, repairs};
            if (!itemReader.readInteger(number))
                return false;
            out.append(number);
        }
        return true;
    }

    // Sets the second half of the message and returns false, so that a reader can fail in one
    // statement. readObject adds the first half: AdminUserDatabase.fromJson: "role" must be a
    // number.
    bool fail(const QString &expected) {
        why = QStringLiteral("must be ") + expected;
        return false;
    }
};

// Picks the reader from the type the member pointer leads to. The choice is made at compile time
// for each alternative of FieldMember, so a new kind of member needs a branch here and one in
// fieldToJson.
template <class R> bool readField(const FieldDescriptor<R> &field, R &record, ValueReader &reader) {
    return std::visit(
        [&](auto member) -> bool {
            using Member = std::remove_reference_t<decltype(record.*member)>;
            Member &target = record.*member;
            if constexpr (std::is_same_v<Member, QString>) {
                return reader.readText(target);
            } else if constexpr (std::is_same_v<Member, std::optional<QString>>) {
                QString text;
                if (!reader.readText(text))
                    return false;
                target = text; // after reading JSON no text is absent
                return true;
            } else if constexpr (std::is_same_v<Member, bool>) {
                // Has to come before the integral branch: bool is an integral type as well and
                // would go to readInteger, which refuses true and false.
                return reader.readBool(target);
            } else if constexpr (std::is_same_v<Member, float>) {
                double real = 0;
                if (!reader.readReal(real))
                    return false;
                target = float(real);
                return true;
            } else if constexpr (std::is_integral_v<Member>) {
                qint64 number = 0;
                if (!reader.readInteger(number))
                    return false;
                target = Member(number);
                return true;
            } else if constexpr (std::is_same_v<Member, DateTime>) {
                return reader.readDateTime(target);
            } else if constexpr (std::is_same_v<Member, QList<qint64>>) {
                return reader.readIntegerList(target);
            } else {
                return true; // local-only kinds never come from JSON
            }
        },
        field.member);
}

// Maps a JSON key to its position in the field table, built once per record type. The views point
// at the table's own key texts, so these must last as long as the program. Local fields are left
// out, as their key is null and cannot make a view.
template <class R> const std::unordered_map<std::string_view, int> &jsonKeyIndex() {
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> map;
        const auto &fields = R::fields();
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].inJson())
                map.emplace(fields[i].jsonKey, i);
        return map;
    }();
    return index;
}

// The fields read from JSON in the alphabetical order of their keys, in which the cloud sends
// them: next[i] is the field whose key follows field i's, -1 after the last one.
struct KeyOrder {
    int first = -1;
    std::vector<int> next;
};

// Builds the chain once per record type. For AdminUserDatabase, "created" is field 10, "createdBy"
// 12, "database_Id" 2 and "deleted" 9, so first is 10, next[10] is 12, next[12] is 2 and next[2]
// is 9.
template <class R> const KeyOrder &alphabeticalKeys() {
    static const KeyOrder order = [] {
        const auto &fields = R::fields();
        std::vector<int> sorted;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].inJson())
                sorted.push_back(i);
        std::sort(sorted.begin(), sorted.end(), [&fields](int a, int b) {
            return std::string_view(fields[a].jsonKey) < std::string_view(fields[b].jsonKey);
        });
        KeyOrder result;
        // Indexed by position in the field table, not by rank, so local fields have an entry too,
        // which stays -1.
        result.next.assign(size_t(fields.size()), -1);
        if (!sorted.empty())
            result.first = sorted.front();
        for (size_t i = 0; i + 1 < sorted.size(); ++i)
            result.next[size_t(sorted[i])] = sorted[i + 1];
        return result;
    }();
    return order;
}

// The name used in error messages. A type without `collection` gets the fixed name, so a second
// such type would need a case of its own.
template <class R> const char *recordName() {
    if constexpr (requires { R::collection; })
        return R::collection;
    else
        return "TableLastSync";
}

// Fills `record` from one object, in a single pass over its members. On failure the record may be
// partly filled, so callers must drop it.
template <class R> bool readObject(ondemand::object object, R &record, QString &error, TextRepairs &repairs) {
    const auto &fields = R::fields();
    const auto &index = jsonKeyIndex<R>();
    QVarLengthArray<bool, 64> seen(fields.size());
    std::fill(seen.begin(), seen.end(), false);
    const auto failWith = [&](const char *key, const QString &why) {
        error = QString::fromLatin1(recordName<R>()) + QStringLiteral(".fromJson: \"") + QLatin1String(key) +
                QStringLiteral("\" ") + why;
        return false;
    };

    // Keys come in field order (this client's own texts) or in alphabetical order (the cloud's
    // answers): the key that follows in either order is tried before the table.
    const KeyOrder &order = alphabeticalKeys<R>();
    // Position the next key would have in field order. Local fields are stepped over below, since
    // they never appear in JSON.
    int expected = 0;
    int alphabetical = order.first;
    for (auto member : object) {
        std::string_view key;
        if (member.unescaped_key().get(key) != simdjson::SUCCESS)
            return failWith("?", QStringLiteral("is not a valid key"));
        int fieldIndex = -1;
        while (expected < fields.size() && !fields[expected].inJson())
            ++expected;
        if (alphabetical >= 0 && key == fields[alphabetical].jsonKey) {
            fieldIndex = alphabetical;
        } else if (expected < fields.size() && key == fields[expected].jsonKey) {
            fieldIndex = expected;
        } else if (const auto found = index.find(key); found != index.end()) {
            // Reached when a key was left out or the text follows neither order.
            fieldIndex = found->second;
        } else {
            continue; // keys the client does not know are ignored
        }
        // Both guesses restart from the field just found, so one key left out costs one table
        // lookup and not one for every key after it.
        expected = fieldIndex + 1;
        alphabetical = order.next[size_t(fieldIndex)];
        const FieldDescriptor<R> &field = fields[fieldIndex];
        ondemand::value value;
        ondemand::json_type type;
        if (member.value().get(value) != simdjson::SUCCESS || value.type().get(type) != simdjson::SUCCESS)
            return failWith(field.jsonKey, QStringLiteral("is not valid JSON"));
        // Checked before the reader runs, because the reader would take null as 0 or an empty
        // text.
        if ((field.flags & Required) && type == ondemand::json_type::null)
            return failWith(field.jsonKey, QStringLiteral("must not be null"));
        QString why;
        ValueReader reader{value, type, field.flags, why, repairs};
        if (!readField(field, record, reader))
            return failWith(field.jsonKey, why);
        // A key that occurs twice is read twice, and the later value stays.
        seen[fieldIndex] = true;
    }
    // A missing key is an error only for Required fields; other members keep the value they were
    // constructed with.
    for (int i = 0; i < fields.size(); ++i)
        if ((fields[i].flags & Required) && !seen[i])
            return failWith(fields[i].jsonKey, QStringLiteral("is missing"));
    return true;
}

// Copies the text because simdjson reads in blocks that may run past the end and needs spare bytes
// there. listFromJson avoids this copy.
simdjson::padded_string padded(const QByteArray &text) {
    return simdjson::padded_string(text.constData(), size_t(text.size()));
}

QString jsonError(simdjson::error_code code) {
    return QStringLiteral("invalid JSON: ") + QString::fromLatin1(simdjson::error_message(code));
}

// Where the parser stood, so that the log says where the answer broke; "" when it cannot tell.
QString location(ondemand::document &document, const char *base, qint64 offset) {
    const char *at = nullptr;
    if (document.current_location().get(at) != simdjson::SUCCESS || !at)
        return {};
    // With a chunk that starts at byte 1000 of the answer and a parser 24 bytes into it, the log
    // says byte 1024.
    return QStringLiteral(" at byte ") + QString::number(offset + (at - base));
}

// Lists up to this size (the chunks of a streamed answer) share one parser per thread; a larger
// text gets a parser of its own, whose memory goes with it.
constexpr qsizetype kSharedParserLimit = qsizetype(16) << 20;

// The counterpart of readField. An absent optional or an invalid date becomes null, so its key is
// still written.
template <class R> QJsonValue fieldToJson(const FieldDescriptor<R> &field, const R &record) {
    return std::visit(
        [&](auto member) -> QJsonValue {
            const auto &value = record.*member;
            using Member = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Member, QString> || std::is_same_v<Member, bool>) {
                return QJsonValue(value);
            } else if constexpr (std::is_same_v<Member, std::optional<QString>> ||
                                 std::is_same_v<Member, std::optional<bool>> ||
                                 std::is_same_v<Member, std::optional<qint64>>) {
                return value ? QJsonValue(*value) : QJsonValue();
            } else if constexpr (std::is_same_v<Member, float>) {
                return JsonWriter::fromFloat(value);
            } else if constexpr (std::is_integral_v<Member> || std::is_enum_v<Member>) {
                // Enums travel as their number, and each width of integer is widened to qint64,
                // which QJsonValue holds exactly.
                return QJsonValue(qint64(value));
            } else if constexpr (std::is_same_v<Member, DateTime>) {
                return value.isValid() ? QJsonValue(value.toIsoString()) : QJsonValue();
            } else if constexpr (std::is_same_v<Member, QList<qint64>>) {
                QJsonArray array;
                for (const qint64 number : value)
                    array.append(number);
                return array;
            } else {
                return QJsonValue(); // embedded lists never travel
            }
        },
        field.member);
}

template <class R> QString fieldToText(const FieldDescriptor<R> &field, const R &record) {
    // Starting from the JSON value spares a second choice by member type: dates are already texts
    // here, enums numbers and absent values null.
    const QJsonValue value = fieldToJson(field, record);
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QStringLiteral("null");
}

} // namespace

namespace RecordJson {

template <class R> std::optional<R> fromJson(const QByteArray &objectText, QString *error) {
    // Parser and padded text are declared before the document and the object, which point into
    // them, and so are destroyed after them.
    ondemand::parser parser;
    const simdjson::padded_string text = padded(objectText);
    ondemand::document document;
    ondemand::object object;
    QString why;
    // This step only indexes the text; a fault inside a value shows up later, when readObject
    // reaches it.
    if (auto code = parser.iterate(text).get(document); code != simdjson::SUCCESS) {
        why = jsonError(code);
    } else if (auto objectCode = document.get_object().get(object); objectCode != simdjson::SUCCESS) {
        why = QString::fromLatin1(recordName<R>()) + QStringLiteral(".fromJson: not a JSON object");
    } else {
        R record;
        TextRepairs repairs;
        if (readObject(object, record, why, repairs))
            return record;
    }
    // Written on failure only; a caller that passes null just gets no reason.
    if (error)
        *error = why;
    return std::nullopt;
}

template <class R>
std::optional<QList<R>> listFromJson(const QByteArray &arrayText, QString *error,
                                     QList<qsizetype> *replaced) {
    // QByteArray shares its data, so the bytes are copied only when the other overload changes or
    // enlarges them, and the caller's text stays as it was.
    return listFromJson<R>(QByteArray(arrayText), error, replaced);
}

template <class R>
std::optional<QList<R>> listFromJson(QByteArray &&arrayText, QString *error, QList<qsizetype> *replaced,
                                     ListPosition position) {
    // One record with bytes that are not UTF-8 must not reject the whole answer: such bytes are
    // replaced first.
    TextRepairs repairs;
    // Must run first: it may change the bytes, and everything below relies on their final content
    // and address.
    repairs.utf8.repair(arrayText);
    // An answer can be 100 MB: parse it where it is, in the padding simdjson needs, rather than
    // in a padded copy.
    const qsizetype size = arrayText.size();
    // May move the bytes, so the size is taken before and the address after. From here on the
    // array must not be changed, as the parser reads it in place.
    arrayText.reserve(size + qsizetype(simdjson::SIMDJSON_PADDING));
    const simdjson::padded_string_view text(arrayText.constData(), size_t(size),
                                            size_t(arrayText.capacity()));
    // readString passes addresses inside the text to `within`, which needs the start of the text
    // after the last move.
    repairs.utf8.setBase(arrayText.constData());
    // Keeps its memory from one call to the next. A parser serves one document at a time, so
    // nothing called while the list is read may parse another list on this thread.
    thread_local ondemand::parser sharedParser;
    std::optional<ondemand::parser> ownParser;
    // The limit is 16 << 20 = 16777216 bytes: a text of exactly that size still shares the parser,
    // one byte more gets its own.
    if (size > kSharedParserLimit)
        ownParser.emplace();
    ondemand::parser &parser = ownParser ? *ownParser : sharedParser;
    ondemand::document document;
    ondemand::array array;
    QString why;
    if (auto code = parser.iterate(text).get(document); code != simdjson::SUCCESS) {
        why = jsonError(code);
    } else if (document.get_array().get(array) != simdjson::SUCCESS) {
        why = QString::fromLatin1(recordName<R>()) +
              QStringLiteral(".fromJson: the answer is not a JSON array");
    } else {
        QList<R> records;
        for (auto element : array) {
            ondemand::object object;
            if (auto code = element.get_object().get(object); code != simdjson::SUCCESS) {
                // A wrong type means valid JSON that is not an object, such as [1]; other codes
                // mean the text itself is broken.
                why = code == simdjson::INCORRECT_TYPE ? QString::fromLatin1(recordName<R>()) +
                                                             QStringLiteral(".fromJson: not a JSON object")
                                                       : jsonError(code);
                break;
            }
            R record;
            repairs.replacedInRecord = false;
            if (!readObject(object, record, why, repairs)) {
                // Counts from 1 over the whole answer: with 200 records in earlier chunks and 2
                // read here, the faulty one is record 203.
                why += QStringLiteral(" (record ") + QString::number(position.records + records.size() + 1) +
                       QLatin1Char(')');
                break;
            }
            // Taken before the append, so the size is this record's index. It counts within this
            // list, without position.records.
            if (repairs.replacedInRecord && replaced)
                replaced->append(records.size());
            records.append(std::move(record));
        }
        // An empty message means that the loop reached the end. One faulty record rejects the
        // list, so the caller never gets part of it.
        if (why.isEmpty())
            return records;
        // Has to be asked while the document is still alive, since it is the parser's current
        // position that gets reported.
        why += location(document, arrayText.constData(), position.bytes);
    }
    if (error)
        *error = why;
    return std::nullopt;
}

// Keys come out in the order of the field table, which JsonMap keeps; this is the order readObject
// tries as field order.
template <class R> JsonMap toJson(const R &record) {
    JsonMap map;
    for (const FieldDescriptor<R> &field : R::fields())
        if (field.inJson())
            map.insert(QLatin1String(field.jsonKey), fieldToJson(field, record));
    return map;
}

template <class R> QByteArray listToJson(const QList<R> &records) {
    QByteArray out;
    // 512 bytes per record is only a first guess that saves regrowing, and 2 is for the brackets;
    // longer records still fit, as the buffer grows.
    out.reserve(records.size() * 512 + 2);
    out += '[';
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += ',';
        toJson(records[i]).appendJson(out);
    }
    out += ']';
    return out;
}

// Makes the short text for log lines from the fields named in textForm. For an AdminUserDatabase
// with user 7 and database 12 it gives "userId = 7 databaseId = 12 ", with a blank after each
// value.
template <class R> QString toString(const R &record, bool withSqlidUuid) {
    QString text;
    for (const char *name : R::textForm) {
        // The names in textForm must match a field's `name` exactly: findField returns null for
        // any other, and its result is used directly.
        const FieldDescriptor<R> &field = *findField<R>(name);
        text += QLatin1String(name) + QStringLiteral(" = ") +
                (field.secret() ? QStringLiteral("********") : fieldToText(field, record)) + QLatin1Char(' ');
    }
    // Decided at compile time, so that a record type without externalIntId can use this function
    // too.
    if constexpr (requires { record.externalIntId; }) {
        if (withSqlidUuid && !R::textForm.empty())
            text +=
                QStringLiteral("externalIntId = ") + QString::number(record.externalIntId) + QLatin1Char(' ');
    }
    return text;
}

// The templates are defined in this source file, where other files cannot instantiate them, so
// each function is instantiated here for a given record type. A function added to the set needs
// its line in the macro.
#define ORVANE_RECORD_JSON(R)                                                                                \
    template std::optional<R> fromJson<R>(const QByteArray &, QString *);                                    \
    template std::optional<QList<R>> listFromJson<R>(const QByteArray &, QString *, QList<qsizetype> *);     \
    template std::optional<QList<R>> listFromJson<R>(QByteArray &&, QString *, QList<qsizetype> *,           \
                                                     ListPosition);                                          \
    template JsonMap toJson<R>(const R &);                                                                   \
    template QByteArray listToJson<R>(const QList<R> &);                                                     \
    template QString toString<R>(const R &, bool);

// A new record type needs its include above and a line here, inside the namespace; without the
// line its callers compile but do not link.
ORVANE_RECORD_JSON(AdminCompany)
ORVANE_RECORD_JSON(AdminReseller)
ORVANE_RECORD_JSON(AdminUser)
ORVANE_RECORD_JSON(AdminUserDatabase)
ORVANE_RECORD_JSON(AdminServer)
ORVANE_RECORD_JSON(AdminDatabase)
ORVANE_RECORD_JSON(AdminDatabaseToken)
ORVANE_RECORD_JSON(AdminDevice)
ORVANE_RECORD_JSON(AdminStatistics)
ORVANE_RECORD_JSON(AdminLog)
ORVANE_RECORD_JSON(TableLastSync)

} // namespace RecordJson
