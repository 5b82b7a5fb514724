/*
 * Builds a setting's field table once, on the first call: the key and four value slots, all
 * LocalOnly, with no row for id.
 */
#include "Setting.h"

const FieldTable<Setting> &Setting::fields() {
    static const FieldTable<Setting> table{
        {"key", nullptr, &Setting::key, LocalOnly},
        {"valueString", nullptr, &Setting::valueString, LocalOnly},
        {"valueInt", nullptr, &Setting::valueInt, LocalOnly},
        {"valueDateTime", nullptr, &Setting::valueDateTime, LocalOnly},
        {"valueBool", nullptr, &Setting::valueBool, LocalOnly},
    };
    return table;
}
