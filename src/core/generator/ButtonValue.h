#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

// The value a button holds in the form: only whether it is selected (pressed).
struct ButtonValue {
    bool selected = false;

    ButtonValue() = default;
    explicit ButtonValue(bool isSelected) : selected(isSelected) {}

    QString toString() const;
    friend bool operator==(const ButtonValue &a, const ButtonValue &b) { return a.selected == b.selected; }
    friend bool operator!=(const ButtonValue &a, const ButtonValue &b) { return !(a == b); }
};

inline size_t qHash(const ButtonValue &value, size_t seed = 0) noexcept {
    return qHash(value.selected, seed);
}

Q_DECLARE_METATYPE(ButtonValue)
