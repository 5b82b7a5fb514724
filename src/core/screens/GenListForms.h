#pragma once

#include <QLatin1String>

// Registry names of the definitions that menus open.
class GenListForms {
public:
    static constexpr QLatin1String addCompanyUserDatabase{"AddCompanyUserDatabase"};
    static constexpr QLatin1String server{"AdminServer"};
    static constexpr QLatin1String user{"AdminUser"};
    static constexpr QLatin1String synchronization{"Synchronization"};
    static constexpr QLatin1String log{"AdminLog"};
};
