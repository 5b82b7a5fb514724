#pragma once

#include <QList>
#include <QString>
#include <utility>

// One licensable module of the product. A user's or database's `modules` field holds module
// codes separated by commas; an empty text means every module.
struct Module {
    QString code; // 1 or 2 characters
    QString name;
    QString description;
    bool offered = false; // shown in the user screen's modules pop-up

    using Map = QList<std::pair<QString, Module>>; // code → module, in catalogue order
    static Map getMap();                           // a fresh copy on every call
};
