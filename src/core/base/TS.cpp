#include "TS.h"

#include "Language.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace {
std::function<void(const QString &)> &collector() {
    static std::function<void(const QString &)> record;
    return record;
}

// Translations given on the main thread, longest first, with their keys; short ones (single
// words) are left out, as they also occur inside values that are not ours.
constexpr qsizetype kShortestReversed = 8;
// A whole sentence with placeholders ("Impossible d'ouvrir la base de données : %1") is found in a
// text by a pattern whose groups are the values filled in, and put back as its key with them.
struct Pattern {
    QRegularExpression translated;
    QString key;
    QList<int> numbers; // the placeholder of each group, in the translation's order
};
struct Given {
    QHash<QString, QString> keys;
    QList<QString> longestFirst;
    QHash<QString, Pattern> patterns;
};
const QRegularExpression &placeholder() {
    static const QRegularExpression marker(QStringLiteral("%([1-9])"));
    return marker;
}

void addPattern(Given &all, const QString &translated, const QString &english) {
    if (all.patterns.contains(translated))
        return;
    Pattern pattern{QRegularExpression(), english, {}};
    QString expression;
    qsizetype at = 0;
    qsizetype literal = 0;
    QRegularExpressionMatchIterator it = placeholder().globalMatch(translated);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        expression += QRegularExpression::escape(translated.mid(at, m.capturedStart() - at));
        literal += m.capturedStart() - at;
        at = m.capturedEnd();
        // A value at the end runs to the end of the line; one inside stops at the text that follows.
        expression += at == translated.size() ? QStringLiteral("([^\n]*)") : QStringLiteral("(.+?)");
        pattern.numbers << m.captured(1).toInt();
    }
    expression += QRegularExpression::escape(translated.mid(at));
    literal += translated.size() - at;
    if (pattern.numbers.isEmpty() || literal < kShortestReversed)
        return;
    pattern.translated.setPattern(expression);
    all.patterns.insert(translated, pattern);
}
Given &given() {
    static Given translations;
    return translations;
}

bool onMainThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

QString TS::key(const QString &text) {
    QString key = text;
    const qsizetype comment = key.indexOf(QChar(0x00A8)); // '¨'
    if (comment >= 0)
        key.truncate(comment);
    const qsizetype caret = key.indexOf(QLatin1Char('^'));
    if (caret >= 0)
        key.truncate(caret + 1);
    return key.isEmpty() ? text : key;
}

QString TS::l(const QString &text) {
    QString english = key(text);
    if (!onMainThread())
        return english;
    if (collector())
        collector()(english);
    if (english.isEmpty())
        return english;
    const QByteArray source = english.toUtf8();
    QString translated = QCoreApplication::translate("TS", source.constData());
    if (translated.isEmpty() || translated == english)
        return english;
    Given &all = given();
    if (translated.contains(placeholder())) {
        addPattern(all, translated, english);
        return translated;
    }
    if (translated.size() >= kShortestReversed && !all.keys.contains(translated)) {
        all.keys.insert(translated, english);
        const auto at =
            std::lower_bound(all.longestFirst.begin(), all.longestFirst.end(), translated,
                             [](const QString &a, const QString &b) { return a.size() > b.size(); });
        all.longestFirst.insert(at, translated);
    }
    return translated;
}

QString TS::english(const QString &text) {
    if (!onMainThread() || (given().keys.isEmpty() && given().patterns.isEmpty()))
        return text;
    QString result = text;
    for (const Pattern &pattern : std::as_const(given().patterns)) {
        QRegularExpressionMatch m = pattern.translated.match(result);
        while (m.hasMatch()) {
            // One pass over the key: a value that holds "%2" itself is left as it is.
            QString english;
            qsizetype at = 0;
            QRegularExpressionMatchIterator marks = placeholder().globalMatch(pattern.key);
            while (marks.hasNext()) {
                const QRegularExpressionMatch mark = marks.next();
                english += pattern.key.mid(at, mark.capturedStart() - at);
                const qsizetype group = pattern.numbers.indexOf(mark.captured(1).toInt());
                english += group >= 0 ? m.captured(int(group) + 1) : mark.captured();
                at = mark.capturedEnd();
            }
            english += pattern.key.mid(at);
            result.replace(m.capturedStart(), m.capturedLength(), english);
            m = pattern.translated.match(result, m.capturedStart() + english.size());
        }
    }
    for (const QString &translated : std::as_const(given().longestFirst))
        if (result.contains(translated))
            result.replace(translated, given().keys.value(translated));
    return result;
}

bool TS::singular(qint64 count) {
    if (onMainThread() && Language::current() == QLatin1String("nl"))
        return count == 1;
    return count < 2;
}

void TS::collect(std::function<void(const QString &)> record) {
    collector() = std::move(record);
}
