#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads CSV as RFC 4180 states it (quoted fields, doubled quotes, CRLF line ends; a leading UTF-8
// byte order mark is skipped), written apart from the writer so that the tests read the bytes as
// a spreadsheet would. Answers nothing and sets *error when the text breaks the rules.
inline QList<QStringList> readCsv(const QByteArray &bytes, QString *error = nullptr) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QList<QStringList>();
    };
    qsizetype i = 0;
    bool fieldStarted = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"' && !fieldStarted) {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return fail(QStringLiteral("unclosed quote"));
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            fieldStarted = true;
            if (i < text.size() && text[i] != u',' && text[i] != u'\r')
                return fail(QStringLiteral("text after a closing quote at %1").arg(i));
        } else if (c == u',') {
            row << field;
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                return fail(QStringLiteral("CR without LF at %1").arg(i));
            row << field;
            rows << row;
            row.clear();
            field.clear();
            fieldStarted = false;
            i += 2;
        } else if (c == u'\n' || c == u'"') {
            return fail(QStringLiteral("bare %1 at %2").arg(c == u'\n' ? "LF" : "quote").arg(i));
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (fieldStarted || !row.isEmpty())
        return fail(QStringLiteral("last line without CRLF"));
    return rows;
}

// The values of the column with that name in the header, below it.
inline QStringList csvColumn(const QList<QStringList> &rows, const QString &name) {
    const qsizetype at = rows.value(0).indexOf(name);
    QStringList values;
    for (qsizetype i = 1; at >= 0 && i < rows.size(); ++i)
        values << rows[i].value(at);
    return values;
}
