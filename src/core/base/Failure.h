#pragma once

#include <QString>
#include <stdexcept>

// A failure with a text meant for the user (or the journal); services throw it, callers catch it
// at the edge and show or record the text.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
