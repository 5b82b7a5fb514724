/*
 * Opens the generic record list for the databases below a parent record, either directly or from a
 * button. The button's function awaits open() and answers with an empty result, while a direct
 * caller of open() gets the value the list closed with.
 */
#include "DatabaseList.h"

#include "base/TS.h"
#include "generator/GenArguments.h"
#include "generator/UiHost.h"

namespace {
QCoro::Task<GenAnswer> openFrom(qint64 parentId, QString parentTableName, ScreenContext context) {
    auto opening = DatabaseList::open(std::move(context), parentId, std::move(parentTableName));
    co_await opening;
    co_return GenAnswer{};
}
} // namespace

QString DatabaseList::title() {
    return TS::l(QStringLiteral("databases"));
}

GenControlPtr DatabaseList::button(qint64 parentId, const QString &parentTableName,
                                   const QString &fieldName) {
    return GenControl::buttonFunction(title(),
                                      [parentId, parentTableName](GenControls, ScreenContext context) {
                                          // The parent's id and table name are captured by value,
                                          // because the button is pressed long after button() has
                                          // returned.
                                          return openFrom(parentId, parentTableName, std::move(context));
                                      },
                                      {.fieldName = fieldName});
}

QCoro::Task<QVariant> DatabaseList::open(ScreenContext context, qint64 parentId, QString parentTableName) {
    // Without a screen to push on, the answer is an invalid QVariant and no list is shown.
    if (!context)
        co_return QVariant();
    GenListArguments arguments;
    arguments.tableName = tableName;
    arguments.parentTableName = parentTableName;
    arguments.parentId = parentId;
    arguments.isSelect = false;
    auto pending = context->push(kRouteGenList, arguments);
    co_return co_await pending;
}
