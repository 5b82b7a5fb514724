/*
 * Drops absent and empty texts before joining, so that no separator stands beside a gap.
 */
#include "StringTools.h"

#include <QStringList>

QString StringTools::concatenate(const QList<std::optional<QString>> &texts, const QString &separator) {
    QStringList kept;
    for (const std::optional<QString> &text : texts)
        if (text && !text->isEmpty())
            kept.append(*text);
    return kept.join(separator);
}
