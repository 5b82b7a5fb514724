#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// One search over the records an administrator looks for by name: companies, resellers, users,
// databases and devices at once. Each kind is searched as its own list searches (the same fields,
// the same rights), and a few of each are answered, by kind.
namespace SearchEverything {

struct Found {
    QString tableName;
    qint64 id = 0; // the record's SQL id, as its form opens it
    QString text;
};

struct Group {
    QString tableName;
    QString title; // the list's title, in the window's language
    QList<Found> found;
};

inline constexpr int kPerKind = 5;

// The kinds searched, in the order shown.
QStringList tables();
// The groups with at least one match; none for an empty text.
QCoro::Task<QList<Group>> find(QString text, int perKind = kPerKind);

} // namespace SearchEverything
