#pragma once

#include "FieldDescriptor.h"

#include <array>

// One persistent setting; exactly one of the value slots holds the value, chosen by its kind.
struct Setting {
    qint64 id = kNewKey;
    QString key;
    std::optional<QString> valueString;
    std::optional<qint64> valueInt;
    DateTime valueDateTime;
    std::optional<bool> valueBool;

    static constexpr const char *collection = "Setting";
    static const FieldTable<Setting> &fields();
    static constexpr std::array<const char *, 1> indexes{"key"};
};
