#pragma once

#include <QString>

// What a save or a deletion answers: the record's SQL id (1 for a deletion), or 0 with the reason
// the user reads.
struct GenResult {
    qint64 id = 0;
    QString error;

    static GenResult failed(QString reason) { return {0, std::move(reason)}; }
    bool succeeded() const { return id != 0; }

    friend bool operator==(const GenResult &, const GenResult &) = default;
};
