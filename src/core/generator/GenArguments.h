#pragma once

#include "GenControl.h"

#include <QString>
#include <optional>
#include <variant>

// Route names of the generic pages.
inline constexpr QLatin1String kRouteGenForm{"/gen_form"};
inline constexpr QLatin1String kRouteGenList{"/gen_list"};
inline constexpr QLatin1String kRouteGenMenu{"/gen_menu"};
inline constexpr QLatin1String kRouteLogin{"/login"};

// The result a form closes with after a save or a delete: the page below reloads.
inline constexpr QLatin1String kResultRefresh{"REFRESH"};

// Arguments of "/gen_form".
struct GenFormArguments {
    qint64 objectId = 0; // 0: a new record
    QString title;
    QString tableName;
    QString parentTableName;
    qint64 parentId = 0;
    GenControlPtr sourceControl;              // may be null
    std::optional<GenControls> firstControls; // filters of the list a new record was started from
    bool isSelect = false;
    bool showTitleBar = true;
};

// Arguments of "/gen_list".
struct GenListArguments {
    QString tableName;
    QString parentTableName;
    qint64 parentId = 0;
    bool isSelect = false;
    GenControlPtr selectControl; // the control that opened the list to pick a value; may be null

    QString toString() const;
};

// Arguments of "/gen_menu".
struct GenMenuArguments {
    QString title;
    QString childTableName;

    QString toString() const;
};

using RouteArguments = std::variant<std::monostate, GenFormArguments, GenListArguments, GenMenuArguments>;

// What travels with a pushed route.
struct RouteSettings {
    QString name;
    RouteArguments arguments;
};

// The settings of a definition shown as the first screen, without a title bar.
RouteSettings getInitGenArguments(const QString &title, const QString &tableName);
