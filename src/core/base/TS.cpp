#include "TS.h"

QString TS::l(const QString &text) {
    QString key = text;
    const qsizetype comment = key.indexOf(QChar(0x00A8)); // '¨'
    if (comment >= 0)
        key.truncate(comment);
    const qsizetype caret = key.indexOf(QLatin1Char('^'));
    if (caret >= 0)
        key.truncate(caret + 1);
    // No translation table yet: a key is shown as written.
    return key.isEmpty() ? text : key;
}
