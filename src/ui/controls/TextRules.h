#pragma once

#include "generator/GenControl.h"

#include <QString>
#include <functional>
#include <optional>

// The built-in rules of a text field: validators and input filters.
class TextRules {
public:
    using Validator = std::function<std::optional<QString>(const QString &text)>;

    // The composed validator of a control; empty when the control has no built-in rule.
    static Validator validators(const GenControl &control);
    static bool isValidEmail(const QString &text);
    // The message of every required control left empty, in the window's language.
    static QString requiredMessage();
    // What remains of an edit (the text `before` it, `text` after it) after the control's input filter.
    static QString filter(const GenControl &control, const QString &before, const QString &text);
    // One step of a step button on the control's value ("+" or "-").
    static QString step(const GenControl &control, int direction);
};
