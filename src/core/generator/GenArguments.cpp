/*
 * Gives route arguments a readable text and builds the settings a definition needs to open as the
 * first screen.
 */
#include "GenArguments.h"

QString GenListArguments::toString() const {
    // isSelect and selectControl are not part of this text.
    return QStringLiteral("tableName: ") + tableName + QStringLiteral(", parentTableName: ") +
           parentTableName + QStringLiteral(", parentId: ") + QString::number(parentId);
}

QString GenMenuArguments::toString() const {
    return QStringLiteral("title: ") + title + QStringLiteral(", childTableName: ") + childTableName;
}

RouteSettings getInitGenArguments(const QString &title, const QString &tableName) {
    GenFormArguments arguments;
    arguments.objectId = 0;
    arguments.title = title;
    arguments.tableName = tableName;
    arguments.parentTableName = QString();
    arguments.parentId = 0;
    arguments.isSelect = false;
    // Has to be set, because GenFormArguments shows the title bar by default.
    arguments.showTitleBar = false;
    return RouteSettings{QString(), arguments};
}
