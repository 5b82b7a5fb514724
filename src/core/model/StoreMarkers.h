#pragma once

#include <QtGlobal>
#include <limits>

// The store's marker for "no key yet": the first write replaces it with the next free key.
inline constexpr qint64 kNewKey = std::numeric_limits<qint64>::min();
// What an integer column with nothing stored reads back as.
inline constexpr qint64 kNullInt = std::numeric_limits<qint64>::min();
