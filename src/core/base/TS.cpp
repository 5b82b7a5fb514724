#include "TS.h"

#include <QCoreApplication>
#include <QHash>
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
struct Given {
    QHash<QString, QString> keys;
    QList<QString> longestFirst;
};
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
    const QString english = key(text);
    if (!onMainThread())
        return english;
    if (collector())
        collector()(english);
    if (english.isEmpty())
        return english;
    const QByteArray source = english.toUtf8();
    const QString translated = QCoreApplication::translate("TS", source.constData());
    if (translated.isEmpty() || translated == english)
        return english;
    Given &all = given();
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
    if (!onMainThread() || given().keys.isEmpty())
        return text;
    QString result = text;
    for (const QString &translated : std::as_const(given().longestFirst))
        if (result.contains(translated))
            result.replace(translated, given().keys.value(translated));
    return result;
}

void TS::collect(std::function<void(const QString &)> record) {
    collector() = std::move(record);
}
