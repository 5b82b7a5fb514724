#pragma once

#include <QList>
#include <QString>
#include <optional>

class StringTools {
public:
    // The present, non-empty texts in order, joined by the separator; "" when none is left.
    static QString concatenate(const QList<std::optional<QString>> &texts,
                               const QString &separator = QStringLiteral(" - "));
};
