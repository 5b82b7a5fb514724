#pragma once

#include "GenControl.h"

#include <QMap>
#include <QString>

// The product editions by code: display name, billing frequency code and yearly price.
class Items {
public:
    static const GenDropdownItems &names();
    static const QMap<QString, int> &frequencies();
    static const QMap<QString, double> &prices();
};
