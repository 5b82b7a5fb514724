/*
 * Reads log entries from the local store and turns them into list cards and a read-only form. The
 * level dropdown is built in genListFirstControls, and genListGetCards takes the chosen level back
 * out of the controls for its query. There parentId is a database token id, with 0 for the whole
 * log, and it decides both the sort order and the kind of cursor. Single entries are fetched
 * through getAdminLog, for the form as for one card, and the same text helpers format them in both
 * places.
 */
#include "UiGenLog.h"

#include "ListPaging.h"
#include "RecordTitle.h"
#include "generator/Field.h"
#include "generator/GenAnswer.h"
#include "local/LogService.h"
#include "model/AdminDatabase.h"
#include "model/AdminDatabaseToken.h"
#include "store/LocalStoreService.h"

#include <QDebug>

namespace {
constexpr ChoiceKey kLogLevel{"logLevel"};

// Needs neither the controls nor the context: the refresh command is the whole answer, and the new
// level is read later, in genListGetCards.
QCoro::Task<GenAnswer> reload(GenControls, ScreenContext) {
    co_return GenAnswer::of(GenCommandKind::refresh);
}
} // namespace

UiGenLog::UiGenLog() : GenListForm(QStringLiteral("AdminLog")) {
    canDelete = false;
    canSave = false;
}

std::optional<AdminLog> UiGenLog::getAdminLog(qint64 id) {
    // Ids of 0 and below skip the store and count as not found, the same result as for an unknown
    // or deleted entry.
    if (id <= 0)
        return std::nullopt;
    return LocalStoreService::get()
        .collection<AdminLog>()
        .query()
        .equal("id", id)
        .equal("deleted", false)
        .findFirst();
}

QString UiGenLog::dateText(const AdminLog &log) {
    return log.created.isValid() ? log.created.toQDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                 : QStringLiteral("?");
}

QString UiGenLog::sourceText(const AdminLog &log) {
    // Only "S" marks a server entry; every other value, an empty one included, is shown as client.
    return log.source == QLatin1String("S") ? TS::l(QStringLiteral("server"))
                                            : TS::l(QStringLiteral("client (api)"));
}

QString UiGenLog::levelText(const AdminLog &log) {
    // The cloud counts its levels 1 to 5; this client writes its own scale (LogService::Level),
    // which has no 3 and goes up to 6.
    const char *name = "unknown";
    if (log.source == QLatin1String("S")) {
        static const char *const cloud[] = {"verbose", "info", "warning", "error", "exception"};
        // The cloud's levels start at 1 and the array at 0: level 4 reads cloud[3], "error". The
        // range test keeps the index inside the five names, so 0 or 6 stays "unknown".
        if (log.level >= 1 && log.level <= 5)
            name = cloud[log.level - 1];
    } else {
        switch (log.level) {
        case LogService::Verbose:
            name = "verbose";
            break;
        case LogService::Info:
            name = "info";
            break;
        case LogService::Warning:
            name = "warning";
            break;
        case LogService::Error:
            name = "error";
            break;
        case LogService::Exception:
            name = "exception";
            break;
        // A level without a case of its own keeps the preset "unknown".
        default:
            break;
        }
    }
    return TS::l(QLatin1String(name));
}

// Takes two steps, from the token to its databaseId and from there to the database's name. Both
// lookups use externalIntId, not the local id. The result is empty for token 0, an unknown token,
// a token without a database or an unknown database.
QString UiGenLog::databaseName(qint64 databaseTokenId) {
    // A token names no company: the list of a token is titled with the token's database.
    if (databaseTokenId == 0)
        return {};
    Store &store = LocalStoreService::get();
    const std::optional<AdminDatabaseToken> token =
        store.collection<AdminDatabaseToken>().query().equal("externalIntId", databaseTokenId).findFirst();
    if (!token || token->databaseId == 0)
        return {};
    const std::optional<AdminDatabase> database =
        store.collection<AdminDatabase>().query().equal("externalIntId", token->databaseId).findFirst();
    return database ? database->name : QString();
}

QCoro::Task<QString> UiGenLog::genFormGetTitle(qint64 objectId, qint64 parentId, QString) {
    co_return formTitle(objectId, "add Log", "modify Log", "add Log of %1", "modify Log of %1",
                        databaseName(parentId));
}

QCoro::Task<QString> UiGenLog::genListGetTitle(qint64 parentId, QString) {
    co_return titled("Logs", "Logs of %1", databaseName(parentId));
}

QCoro::Task<GenControls> UiGenLog::genFormGetControls(qint64 objectId, qint64, QString) {
    // An objectId of 0 stands for a new entry, which this form refuses with a message instead of
    // fields.
    if (objectId == 0) {
        co_return GenControls{GenControl::text(TS::l(QStringLiteral("ERROR You cannot add logs")))};
    }
    const std::optional<AdminLog> log = getAdminLog(objectId);
    // Also reached for a negative id or an entry deleted since the list was read. The message goes
    // to the debug output and, untranslated, to the form.
    if (!log) {
        const QString missing = QStringLiteral("ERROR UiGenLog.genFormGetControls: the log id ") +
                                QString::number(objectId) + QStringLiteral(" does not exist");
        qDebug().noquote() << missing;
        co_return GenControls{GenControl::text(missing)};
    }
    GenControls c;
    // Each tuple holds field name, label and finished value. Only the label is translated here, as
    // the source and level texts come already translated from their helpers.
    for (auto [field, label, value] :
         {std::tuple{"date", "Date", dateText(*log)}, std::tuple{"source", "Source", sourceText(*log)},
          std::tuple{"level", "Level", levelText(*log)}})
        c << GenControl::textField(QLatin1String(field), value, TS::l(QLatin1String(label)),
                                   {.isReadOnly = true});
    c << GenControl::textField(QStringLiteral("message"), log->message, TS::l(QStringLiteral("Message")),
                               {.isMultiline = true, .isReadOnly = true, .maxLines = 20});
    co_return c;
}

QCoro::Task<GenControls> UiGenLog::genListFirstControls() {
    // The values are numbers kept as text, which genListGetCards parses again. Each is a lower
    // bound: "4" lists entries of level 4 and above, "1" those from 1 up.
    const GenDropdownItems levels{{QStringLiteral("1"), TS::l(QStringLiteral("All"))},
                                  {QStringLiteral("2"), TS::l(QStringLiteral("Information"))},
                                  {QStringLiteral("4"), TS::l(QStringLiteral("Warning"))},
                                  {QStringLiteral("5"), TS::l(QStringLiteral("Error"))},
                                  {QStringLiteral("6"), TS::l(QStringLiteral("Exception"))}};
    co_return GenControls{GenControl::dropdown(levels, kLogLevel, QString::number(kDefaultLevel),
                                               TS::l(QStringLiteral("Log level")),
                                               {.dropdownDisplayControl = GenDropdownDisplay::name,
                                                .dropdownDisplayList = GenDropdownDisplay::name,
                                                .validate = &reload})};
}

GenCard UiGenLog::cardOf(const AdminLog &log) {
    GenCard card =
        Field::card(dateText(log) + QLatin1Char(' ') + sourceText(log) + QLatin1Char(' ') + levelText(log),
                    log.message, log);
    // Must be the local key, because getAdminLog looks entries up by it; with 0 neither the form
    // nor genListGetCard would find the entry.
    card.id = log.id;
    return card;
}

QCoro::Task<QList<GenCard>> UiGenLog::genListGetCards(GenControls firstControls, QString searchText,
                                                      std::optional<GenListCursor> after, qint64 parentId,
                                                      QString) {
    // Stays in force when the dropdown is missing or its value is not a number.
    int level = kDefaultLevel;
    if (const GenControlPtr control = Field::getControl(firstControls, kLogLevel)) {
        bool parsed = false;
        const int chosen = control->value.toString().toInt(&parsed);
        if (parsed)
            level = chosen;
    }
    // The count written here is the page limit, not the number of entries found, since the query
    // has not run yet.
    LogService::info(QStringLiteral("genListGetCards(filter = ") + searchText + QStringLiteral(", after = ") +
                     QString::number(after ? after->rowId : 0) + QStringLiteral(", count = ") +
                     QString::number(kPageSize) + QStringLiteral(", parentId = ") +
                     QString::number(parentId) + QStringLiteral(", logLevel = ") + QString::number(level) +
                     QLatin1Char(')'));
    Query<AdminLog> query = LocalStoreService::get().collection<AdminLog>().query();
    query.equal("deleted", false).greaterOrEqual("level", level);
    if (!searchText.isEmpty())
        query.contains("message", searchText);
    // For one token the order is newest modification first, with the id deciding between equal
    // times. A following page therefore needs both values from the cursor. An id alone could skip
    // or repeat entries, as an older entry may have been modified later.
    if (parentId != 0) {
        query.equal("databaseTokenId", parentId);
        if (after)
            query.after("modified", QueryCore::Descending, false, ListPaging::storeKey(*after), after->rowId);
        query.orderBy("modified", QueryCore::Descending);
    } else if (after) {
        // The whole log is ordered by id alone, so the id is enough to continue: after rowId 41
        // only ids up to 40 are asked for, and 41 is not listed twice.
        query.less("id", after->rowId);
    }
    // Second sort key for a token's entries, sole key for the whole log. Without it entries with
    // the same modified time would have no fixed order across pages.
    query.orderBy("id", QueryCore::Descending).limit(kPageSize);
    QList<GenCard> cards;
    for (const AdminLog &log : query.find()) {
        GenCard card = cardOf(log);
        // The cursor has to match the order chosen above: modified time in microseconds plus id
        // for a token, an empty key plus id for the whole log. An invalid time gives an empty
        // store value.
        card.cursor = parentId != 0 ? ListPaging::cursor(log.modified.isValid()
                                                             ? StoreValue(log.modified.toUsecsSinceEpoch())
                                                             : StoreValue(),
                                                         log.id)
                                    : GenListCursor{{}, log.id};
        cards.append(card);
    }
    co_return cards;
}

QCoro::Task<GenCard> UiGenLog::genListGetCard(qint64 objectId, qint64) {
    const std::optional<AdminLog> log = getAdminLog(objectId);
    co_return log ? cardOf(*log)
                  : getErrorCard(QStringLiteral("AdminLog.genListGetCard: log id ") +
                                 QString::number(objectId) + QStringLiteral(" not found"));
}
