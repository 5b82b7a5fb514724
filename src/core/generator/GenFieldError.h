#pragma once

#include <QString>
#include <stdexcept>

// Raised by the field getters when a definition reads a control as the wrong kind or asks for a
// control that does not exist: a fault in the definition, not in the user's input.
class GenFieldError : public std::runtime_error {
public:
    explicit GenFieldError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message) {}

    const QString &message() const { return text; }

private:
    QString text;
};
