#pragma once

#include "generator/GenControl.h"

#include <QCoro/QCoroTask>
#include <QVariant>

// The list of databases below a parent record (a company, a server), which their forms and cards
// open. Apart from the database screen, so that the screens of those parents need not know it.
class DatabaseList {
public:
    static constexpr QLatin1String tableName{"AdminDatabase"};

    // "databases", the list's name on a button.
    static QString title();
    // A button that opens the list of the databases below that parent.
    static GenControlPtr button(qint64 parentId, const QString &parentTableName, const QString &fieldName);
    // Shows the list and completes when it is closed, with the result it closed with.
    static QCoro::Task<QVariant> open(ScreenContext context, qint64 parentId, QString parentTableName);
};
