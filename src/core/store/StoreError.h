#pragma once

#include <QString>
#include <stdexcept>

// A failure of the local store (cannot open, disk full, corrupt file…), with a text for the user.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
