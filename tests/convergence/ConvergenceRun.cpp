/*
 * Drives several agents against one simulated cloud with random edits, runs, conflict choices,
 * faults and crashes, then checks that all stores agree with the cloud and no edit vanished
 * silently. run() goes through setUp(), the numbered steps, finish() and check(), and returns the
 * problems found; an empty list means success. Commands pass through send(), which also records
 * the conflicts an agent reports, while step() records the accepted saves. check() sets these two
 * records against each other, so both must use the same "collection:sqlId:field" keys and step
 * numbers.
 */
#include "ConvergenceRun.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cstdio>

namespace {
// Commands and the cloud's record lists use these table names, while conflict and save keys use
// the collection names from collectionOf().
const QString kCompanies = QStringLiteral("admincompany");
const QString kServers = QStringLiteral("adminserver");
// The fields the administrators edit: texts a person types, a server's secrets among them.
const QStringList kCompanyFields{QStringLiteral("name"),  QStringLiteral("address"),
                                 QStringLiteral("phone"), QStringLiteral("contact"),
                                 QStringLiteral("email"), QStringLiteral("comment")};
const QStringList kServerFields{QStringLiteral("name"), QStringLiteral("connectionString"),
                                QStringLiteral("password")};
// A few records of each table: edits of several administrators meet often.
constexpr qsizetype kRecordsPerTable = 4;
constexpr int kFinalRounds = 8;

QString collectionOf(const QString &table) {
    return table == kCompanies ? QStringLiteral("AdminCompany") : QStringLiteral("AdminServer");
}

QStringList fieldsOf(const QString &table) {
    // "deleted" has to stay last: step() draws a field to edit from index 0 to size - 2 and so
    // leaves it out. For a company that is 0 to 5 of seven entries. check() compares the full
    // list.
    QStringList fields = table == kCompanies ? kCompanyFields : kServerFields;
    return fields << QStringLiteral("deleted");
}

// A field of the cloud's JSON as the driver compares it.
QString valueText(const QJsonValue &value) {
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A missing field, null and an empty text all become the empty text, so a store that leaves a
    // field out agrees with a cloud that sends null.
    if (value.isNull() || value.isUndefined())
        return QString();
    return value.toString();
}

// Of two records with the same id the later one stays, so doubled rows cannot be seen in the
// result; check() reads the agent's own "doubled" count for that.
QHash<qint64, QJsonObject> bySqlId(const QJsonArray &records) {
    QHash<qint64, QJsonObject> found;
    for (const QJsonValue &value : records)
        found.insert(value.toObject().value(QStringLiteral("sqlId")).toInteger(), value.toObject());
    return found;
}
} // namespace

// All random choices come from this one generator, so an added or removed draw shifts every choice
// after it, even with the same seed.
ConvergenceRun::ConvergenceRun(Options options) : m_options(options), m_random(options.seed) {}

// Covers the ways out of run() that skip quit(), such as a failed setUp(). The agents end before
// any member is destroyed; for one that has already quit, kill() does nothing.
ConvergenceRun::~ConvergenceRun() {
    for (const auto &agent : m_agents)
        agent->kill();
}

void ConvergenceRun::note(const QString &line) {
    // The last arg() call fills the time and the text in one pass, so a "%1" inside the text is
    // not taken for a placeholder.
    const QString entry = QStringLiteral("#%1 %2 %3")
                              .arg(m_step)
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), line);
    m_story << entry;
    if (m_options.verbose) {
        std::fprintf(stderr, "%s\n", entry.toUtf8().constData());
        std::fflush(stderr);
    }
}

QJsonObject ConvergenceRun::send(int agent, const QString &line) {
    QJsonObject answer = m_agents[agent]->send(line);
    const QJsonArray conflicts = answer.value(QStringLiteral("conflicts")).toArray();
    QStringList open;
    for (const QJsonValue &conflict : conflicts) {
        const QString key = conflict.toString();
        open << key;
        // Keeps the latest step at which the conflict was reported, as check() asks whether it was
        // shown at or after the last save.
        m_conflictSeen[key] = m_step;
        m_conflictOn[key].insert(agent);
    }
    // The list is replaced, not added to: a conflict missing from the newest answer is no longer
    // open for this agent. m_conflictSeen and m_conflictOn keep it for check().
    m_openConflicts[agent] = open;
    const QString error = answer.value(QStringLiteral("error")).toString();
    if (!error.isEmpty())
        note(m_agents[agent]->name() + QStringLiteral(" answered: ") + error);
    return answer;
}

bool ConvergenceRun::setUp(QStringList &problems) {
    CloudServerProcess::Options cloudOptions;
    cloudOptions.seed = 3;
    m_cloud = std::make_unique<CloudServerProcess>(cloudOptions);
    if (!m_cloud->start()) {
        problems << QStringLiteral("the cloud did not start: ") + m_cloud->lastError();
        return false;
    }
    for (const QString &table : {kCompanies, kServers}) {
        QList<qint64> ids;
        for (const QJsonValue &record : m_cloud->records(table))
            ids << record.toObject().value(QStringLiteral("sqlId")).toInteger();
        // Sorting makes the choice independent of the order in which the cloud lists its records:
        // the lowest ids are taken, or all of them when there are fewer than kRecordsPerTable.
        std::sort(ids.begin(), ids.end());
        m_sqlIds.insert(table, ids.mid(0, kRecordsPerTable));
    }
    for (int i = 0; i < m_options.agents; ++i) {
        auto agent = std::make_unique<AgentProcess>(i, m_dir.filePath(QStringLiteral("agent%1").arg(i)),
                                                    m_dir.filePath(QStringLiteral("agent%1.log").arg(i)),
                                                    m_cloud->baseUrl());
        if (!agent->start()) {
            problems << agent->lastError();
            return false;
        }
        // The agent joins the list before signing in because send() finds it by its position
        // there, which equals its index.
        m_agents.push_back(std::move(agent));
        const QJsonObject signedIn = send(i, QStringLiteral("signin ") + m_cloud->adminLogin() +
                                                 QLatin1Char(' ') + m_cloud->adminPassword());
        if (signedIn.contains(QStringLiteral("error"))) {
            problems << m_agents[i]->name() + QStringLiteral(" did not sign in: ") +
                            signedIn.value(QStringLiteral("error")).toString();
            return false;
        }
        send(i, QStringLiteral("idle"));
    }
    return true;
}

QString ConvergenceRun::table() {
    // Draws 0 to 6 of ten pick the companies, so about 70% of the edits go to them.
    return std::uniform_int_distribution<int>(0, 9)(m_random) < 7 ? kCompanies : kServers;
}

qint64 ConvergenceRun::pickRecord(const QString &table) {
    const QList<qint64> &ids = m_sqlIds[table];
    // With no records the result is 0, which is then sent as the id like any other.
    if (ids.isEmpty())
        return 0;
    return ids[std::uniform_int_distribution<qsizetype>(0, ids.size() - 1)(m_random)];
}

// The agent comes back on the same data directory, so whatever the killed process had stored is
// what it goes on with. If it does not start, the run continues and the reason joins the problems
// at the end.
void ConvergenceRun::restart(int agent) {
    note(m_agents[agent]->name() + QStringLiteral(" killed and started again"));
    m_agents[agent]->kill();
    if (!m_agents[agent]->start()) {
        m_agentErrors << m_agents[agent]->lastError();
        return;
    }
    send(agent,
         QStringLiteral("signin ") + m_cloud->adminLogin() + QLatin1Char(' ') + m_cloud->adminPassword());
}

void ConvergenceRun::setFault() {
    // Of the six kinds, 0 and 1 set a delay, 2 a failure, 3 a drop, and 4 and 5 reset the faults,
    // so calm phases come back during the run.
    const int kind = std::uniform_int_distribution<int>(0, 5)(m_random);
    QJsonObject switches;
    const QStringList targets{kCompanies, kServers, QString()};
    // Drawn before the kind is looked at, so a delay or a reset uses up this draw as well. The
    // empty third entry names no table.
    const QString target = targets[std::uniform_int_distribution<int>(0, 2)(m_random)];
    if (kind <= 1) {
        const int delay = QList<int>{0, 100, 250, 500}[std::uniform_int_distribution<int>(0, 3)(m_random)];
        switches.insert(QStringLiteral("delayMs"), delay);
    } else if (kind == 2) {
        const int status = QList<int>{500, 502, 503}[std::uniform_int_distribution<int>(0, 2)(m_random)];
        // With nth 2, status 503 and the company table drawn, the switches are
        // {"fail":{"body":"Exception: simulated","nth":2,"status":503,"target":"admincompany"}}.
        switches.insert(
            QStringLiteral("fail"),
            QJsonObject{{QStringLiteral("nth"), std::uniform_int_distribution<int>(1, 3)(m_random)},
                        {QStringLiteral("status"), status},
                        {QStringLiteral("body"), QStringLiteral("Exception: simulated")},
                        {QStringLiteral("target"), target}});
    } else if (kind == 3) {
        switches.insert(
            QStringLiteral("drop"),
            QJsonObject{{QStringLiteral("nth"), std::uniform_int_distribution<int>(1, 3)(m_random)},
                        {QStringLiteral("target"), target}});
    } else {
        switches.insert(QStringLiteral("reset"), true);
    }
    note(QStringLiteral("cloud faults ") +
         QString::fromUtf8(QJsonDocument(switches).toJson(QJsonDocument::Compact)));
    if (!m_cloud->setFaults(switches))
        m_agentErrors << QStringLiteral("the cloud refused the faults at step %1").arg(m_step);
}

// Performs one random operation on one random agent. The roll from 0 to 99 is cut into ranges
// whose widths are the percentages: 40 save, 3 delete, 8 export, 7 import, 8 automatic run, 7
// choice, 10 faults, 2 restart and 15 pause. Widening one range takes its share from another.
void ConvergenceRun::step(int number) {
    m_step = number;
    const int agent = std::uniform_int_distribution<int>(0, m_options.agents - 1)(m_random);
    const QString who = m_agents[agent]->name() + QLatin1Char(' ');
    const int roll = std::uniform_int_distribution<int>(0, 99)(m_random);
    if (roll < 40) {
        const QString where = table();
        const qint64 sqlId = pickRecord(where);
        const QStringList fields = fieldsOf(where);
        const QString field =
            fields[std::uniform_int_distribution<qsizetype>(0, fields.size() - 2)(m_random)];
        // The value names its origin and does not repeat across steps: agent 2 at step 17 saves
        // "a2s17". It holds no space, since the command is one line of words parted by spaces.
        const QString value = QStringLiteral("a%1s%2").arg(agent).arg(number);
        note(who + QStringLiteral("save %1 %2 %3 = %4").arg(where).arg(sqlId).arg(field, value));
        const QJsonObject answer =
            send(agent, QStringLiteral("save %1 %2 %3 %4").arg(where).arg(sqlId).arg(field, value));
        // A save the agent answered with an error is not recorded, so check() does not demand its
        // value from the cloud.
        if (!answer.contains(QStringLiteral("error")))
            m_saves[collectionOf(where) + QLatin1Char(':') + QString::number(sqlId) + QLatin1Char(':') +
                    field]
                << Save{agent, number, value};
        // The same form saved again a moment later, while the first save's export is on its way.
        if (std::uniform_int_distribution<int>(0, 99)(m_random) < 35) {
            // The agents are processes of their own, so just the driver sleeps here.
            QThread::msleep(std::uniform_int_distribution<int>(0, 200)(m_random));
            const QString again =
                std::uniform_int_distribution<int>(0, 1)(m_random) == 0
                    ? field
                    : fields[std::uniform_int_distribution<qsizetype>(0, fields.size() - 2)(m_random)];
            // The suffix tells the two saves of one step apart: "a2s17" is followed by "a2s17b".
            // If both hit the same field, the second is last in its list and is the one check()
            // expects.
            const QString second = value + QStringLiteral("b");
            note(who + QStringLiteral("save again %1 %2 %3 = %4").arg(where).arg(sqlId).arg(again, second));
            const QJsonObject saved =
                send(agent, QStringLiteral("save %1 %2 %3 %4").arg(where).arg(sqlId).arg(again, second));
            if (!saved.contains(QStringLiteral("error")))
                m_saves[collectionOf(where) + QLatin1Char(':') + QString::number(sqlId) + QLatin1Char(':') +
                        again]
                    << Save{agent, number, second};
        }
    } else if (roll < 43) {
        const QString where = table();
        const qint64 sqlId = pickRecord(where);
        note(who + QStringLiteral("delete %1 %2").arg(where).arg(sqlId));
        const QJsonObject answer = send(agent, QStringLiteral("delete %1 %2").arg(where).arg(sqlId));
        // Recorded under the field "deleted" with the text "true", the form valueText() gives a
        // JSON true, so check() can treat a deletion like any other save.
        if (!answer.contains(QStringLiteral("error")))
            m_saves[collectionOf(where) + QLatin1Char(':') + QString::number(sqlId) +
                    QStringLiteral(":deleted")]
                << Save{agent, number, QStringLiteral("true")};
    } else if (roll < 51) {
        note(who + QStringLiteral("export now"));
        send(agent, QStringLiteral("export"));
    } else if (roll < 58) {
        note(who + QStringLiteral("import now"));
        send(agent, QStringLiteral("import"));
    } else if (roll < 66) {
        note(who + QStringLiteral("automatic run"));
        send(agent, QStringLiteral("auto"));
    } else if (roll < 73) {
        const QStringList open = m_openConflicts.value(agent);
        // With nothing to choose the step ends here and skips the short sleep at the end too.
        if (open.isEmpty())
            return;
        // A key such as "AdminCompany:12:name" splits into collection, id and field; the command
        // needs the table name instead of the collection.
        const QStringList parts =
            open[std::uniform_int_distribution<qsizetype>(0, open.size() - 1)(m_random)].split(
                QLatin1Char(':'));
        const bool take = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
        const QString where = parts[0] == QLatin1String("AdminCompany") ? kCompanies : kServers;
        note(who + QStringLiteral("chooses %1 for %2")
                       .arg(take ? QStringLiteral("the cloud's") : QStringLiteral("mine"),
                            parts.join(QLatin1Char(':'))));
        send(agent,
             QStringLiteral("choose %1 %2 %3 %4")
                 .arg(where, parts[1], parts[2], take ? QStringLiteral("take") : QStringLiteral("keep")));
    } else if (roll < 83) {
        setFault();
    } else if (roll < 85) {
        restart(agent);
    } else {
        const int pause = std::uniform_int_distribution<int>(20, 300)(m_random);
        note(QStringLiteral("pause %1 ms").arg(pause));
        QThread::msleep(pause);
    }
    // Background runs go on between the operations.
    QThread::msleep(std::uniform_int_distribution<int>(0, 60)(m_random));
}

// Brings the system to rest so that check() can compare it. In each round an agent first takes the
// cloud's value for its open conflicts and then syncs. The rounds stop once all agents report, in
// the same round, nothing flagged, no conflict and no error; after kFinalRounds without that, the
// run counts as not settled.
void ConvergenceRun::finish(QStringList &problems) {
    m_step = m_options.steps;
    note(QStringLiteral("faults stop; every conflict takes the cloud's value"));
    if (!m_cloud->setFaults({{QStringLiteral("reset"), true}}))
        problems << QStringLiteral("the cloud's faults could not be reset");
    for (int agent = 0; agent < m_options.agents; ++agent)
        send(agent, QStringLiteral("settle"));
    for (int round = 0; round < kFinalRounds; ++round) {
        // Rounds go on counting past the last step: after 300 steps the first one is 301. A
        // conflict that first appears here is thus later than any save and explains a value that
        // differs.
        ++m_step;
        bool quiet = true;
        for (int agent = 0; agent < m_options.agents; ++agent) {
            // The loop walks a copy of the list, which it needs: send() replaces the agent's entry
            // with every answer.
            for (const QString &conflict : m_openConflicts.value(agent)) {
                const QStringList parts = conflict.split(QLatin1Char(':'));
                const QString where = parts[0] == QLatin1String("AdminCompany") ? kCompanies : kServers;
                send(agent, QStringLiteral("choose %1 %2 %3 take").arg(where, parts[1], parts[2]));
            }
            // The sync is sent before the test of quiet, so later agents still get theirs when an
            // earlier one was not quiet.
            const QJsonObject synced = send(agent, QStringLiteral("sync"));
            quiet = quiet && synced.value(QStringLiteral("flagged")).toInteger() == 0 &&
                    synced.value(QStringLiteral("conflicts")).toArray().isEmpty() &&
                    !synced.contains(QStringLiteral("error"));
        }
        if (quiet) {
            // One more import each, so that every store has what the last exports sent.
            for (int agent = 0; agent < m_options.agents; ++agent)
                send(agent, QStringLiteral("sync"));
            return;
        }
    }
    problems
        << QStringLiteral("not settled after %1 rounds of choices, exports and imports").arg(kFinalRounds);
}

// Makes three checks: each store against the cloud in both directions, each field's last save
// against the cloud's value, and each conflict against the edits that could have caused it. It
// adds a line per finding and goes on, so one run reports everything it finds. The agents must
// still be running, as their stores are read with "dump".
void ConvergenceRun::check(QStringList &problems) {
    QHash<QString, QHash<qint64, QJsonObject>> cloud;
    for (const QString &table : {kCompanies, kServers})
        cloud.insert(table, bySqlId(m_cloud->records(table)));

    // Every store holds what the cloud holds (deleted records in neither), nothing waits.
    for (int agent = 0; agent < m_options.agents; ++agent) {
        const QJsonObject dump = send(agent, QStringLiteral("dump"));
        const QString who = m_agents[agent]->name();
        if (dump.value(QStringLiteral("doubled")).toInteger() != 0)
            problems << who + QStringLiteral(" holds two rows of one SQL id");
        for (const QString &table : {kCompanies, kServers}) {
            const QHash<qint64, QJsonObject> local = bySqlId(dump.value(table).toArray());
            for (auto it = cloud[table].cbegin(); it != cloud[table].cend(); ++it) {
                const bool deleted = it->value(QStringLiteral("deleted")).toBool();
                // A record deleted in the cloud may be absent from the store. If the store still
                // has it, its fields are compared like any other's, "deleted" included.
                if (!local.contains(it.key())) {
                    if (!deleted)
                        problems << QStringLiteral("%1 lacks %2 %3").arg(who, table).arg(it.key());
                    continue;
                }
                const QJsonObject &mine = local[it.key()];
                if (mine.value(QStringLiteral("_flagged")).toBool())
                    problems << QStringLiteral("%1 still has %2 %3 waiting for export")
                                    .arg(who, table)
                                    .arg(it.key());
                const QStringList compared = fieldsOf(table) << QStringLiteral("code");
                for (const QString &field : compared)
                    if (valueText(mine.value(field)) != valueText(it->value(field)))
                        problems << QStringLiteral("%1 %2 %3 %4: \"%5\" here, \"%6\" in the cloud")
                                        .arg(who, table)
                                        .arg(it.key())
                                        .arg(field, valueText(mine.value(field)),
                                             valueText(it->value(field)));
            }
            // The loop above walks the cloud's records and cannot see extra ones in the store, so
            // this one looks the other way.
            for (auto it = local.cbegin(); it != local.cend(); ++it)
                if (!cloud[table].contains(it.key()))
                    problems << QStringLiteral("%1 holds %2 %3, which the cloud does not")
                                    .arg(who, table)
                                    .arg(it.key());
        }
    }

    // The last save of a field is what the cloud holds, unless the field was shown in conflict
    // since (a person chose).
    for (auto it = m_saves.cbegin(); it != m_saves.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char(':'));
        const QString table = parts[0] == QLatin1String("AdminCompany") ? kCompanies : kServers;
        // There is at least one entry, because a key enters m_saves together with its first save.
        const Save &last = it->last();
        const QJsonObject record = cloud[table].value(parts[1].toLongLong());
        // Without a record in the cloud there is no value to compare the save with.
        if (record.isEmpty())
            continue;
        const QString held = valueText(record.value(parts[2]));
        // A conflict in the same step as the save counts as shown. For a last save at step 17, one
        // seen at step 17 or 20 excuses a different value; one last seen at step 16 does not, nor
        // does the -1 of a field never in conflict.
        if (held != last.value && m_conflictSeen.value(it.key(), -1) < last.step)
            problems << QStringLiteral(
                            "lost edit: agent%1 saved %2 = \"%3\" at step %4; the cloud holds \"%5\" "
                            "and no conflict was shown")
                            .arg(last.agent)
                            .arg(it.key(), last.value)
                            .arg(last.step)
                            .arg(held);
    }

    // A conflict needs another administrator's edit of the same field (of the record, for its
    // deletion): one with one's own edit is an edit that kept a stale base.
    for (auto it = m_conflictOn.cbegin(); it != m_conflictOn.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char(':'));
        // Each agent that was shown the conflict is judged for itself. If agents 0 and 1 both
        // saved the field, either may see it; if agent 0 alone did, a conflict shown to agent 0 is
        // a problem, while one shown to agent 1 is not.
        for (const int agent : *it) {
            bool other = false;
            for (auto save = m_saves.cbegin(); save != m_saves.cend() && !other; ++save) {
                const QStringList saved = save.key().split(QLatin1Char(':'));
                // For a conflict on "deleted" a save of any field of that record counts; for other
                // conflicts the field must match too.
                if (saved[0] != parts[0] || saved[1] != parts[1] ||
                    (parts[2] != QLatin1String("deleted") && saved[2] != parts[2]))
                    continue;
                for (const Save &one : *save)
                    other = other || one.agent != agent;
            }
            if (!other)
                problems << QStringLiteral("agent%1 was shown a conflict on %2 that only its own edits made")
                                .arg(agent)
                                .arg(it.key());
        }
    }
}

// The order matters: finish() has to settle the agents before check() compares them, and quit()
// has to wait until check() has read their stores. When setUp() fails, its problems are returned
// at once and the destructor ends the agents already started.
QStringList ConvergenceRun::run() {
    QStringList problems;
    QElapsedTimer timer;
    timer.start();
    if (!setUp(problems))
        return problems;
    for (int number = 1; number <= m_options.steps; ++number)
        step(number);
    finish(problems);
    check(problems);
    // Failed restarts and refused faults were gathered during the steps, so they make the run fail
    // even if the stores agree in the end.
    problems << m_agentErrors;
    for (const auto &agent : m_agents)
        agent->quit();
    qsizetype saves = 0;
    for (const QList<Save> &field : std::as_const(m_saves))
        saves += field.size();
    note(QStringLiteral("done in %1 ms: %2 saves of %3 fields, %4 fields shown in conflict, %5 problems")
             .arg(timer.elapsed())
             .arg(saves)
             .arg(m_saves.size())
             .arg(m_conflictSeen.size())
             .arg(problems.size()));
    return problems;
}
