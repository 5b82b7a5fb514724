#pragma once

#include "ListPaging.h"
#include "base/CsvWriter.h"
#include "base/Failure.h"
#include "base/TS.h"
#include "generator/GenListExport.h"
#include "store/Collection.h"

#include <QDateTime>

// The export of a list of records of type R: the records `matching` selects, read in the list's
// order in keyset pages (as the cards are), each written with the chosen fields of its field
// table. Only the last record written is kept between pages.
template <class R> class RecordListExport : public GenListExport {
public:
    // What a CSV of R may hold: the fields the record shares with the cloud and keeps in the store,
    // less the secrets the store seals (passwords, connection strings, tokens) and the
    // credentials of outside services, which never leave in a file.
    static QList<const FieldDescriptor<R> *> exportableFields() {
        QList<const FieldDescriptor<R> *> fields;
        for (const FieldDescriptor<R> &field : R::fields())
            if (field.inJson() && field.stored() && !field.secret() && !field.credentials())
                fields.append(&field);
        return fields;
    }

    static QStringList allColumns() {
        QStringList names;
        for (const FieldDescriptor<R> *field : exportableFields())
            names.append(QLatin1String(field->name));
        return names;
    }

    // Throws Failure naming the known columns when one of `columns` is not one.
    RecordListExport(Query<R> matching, const char *sortField, const QStringList &columns)
        : m_matching(std::move(matching)), m_sortField(sortField), m_sorted(findField<R>(sortField)) {
        const QList<const FieldDescriptor<R> *> known = exportableFields();
        if (columns.isEmpty())
            m_fields = known;
        for (const QString &name : columns) {
            const auto found = std::find_if(known.begin(), known.end(), [&name](const FieldDescriptor<R> *f) {
                return name == QLatin1String(f->name);
            });
            if (found == known.end())
                throw Failure(TS::l(QStringLiteral("Unknown column \"%1\"; the columns are: %2"))
                                  .arg(name, allColumns().join(QStringLiteral(", "))));
            m_fields.append(*found);
        }
    }

    QStringList columns() const override {
        QStringList names;
        for (const FieldDescriptor<R> *field : m_fields)
            names.append(QLatin1String(field->name));
        return names;
    }

    qint64 total() override { return Query<R>(m_matching).count(); }

    qint64 writeNext(CsvWriter &writer, qint64 count) override {
        if (m_ended)
            return 0;
        Query<R> page(m_matching);
        const QList<R> records = ListPaging::orderedPage(page, m_sortField, m_last, count).find();
        QList<CsvCell> cells;
        cells.reserve(m_fields.size());
        for (const R &record : records) {
            cells.clear();
            for (const FieldDescriptor<R> *field : m_fields)
                cells.append(cell(*field, record));
            writer.writeRow(cells);
        }
        if (records.size() < count)
            m_ended = true;
        if (!records.isEmpty())
            m_last = ListPaging::cursorOf(*m_sorted, records.last());
        return records.size();
    }

    // A field's value as a spreadsheet reads it: numbers as numbers, instants in local time in
    // the form spreadsheets recognise, a yes/no as "true" or "false", lists as JSON, nothing as
    // an empty field.
    static CsvCell cell(const FieldDescriptor<R> &field, const R &record) {
        return std::visit(
            [&record](auto member) -> CsvCell {
                const auto &value = record.*member;
                using Member = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Member, QString>)
                    return CsvCell::plain(value);
                else if constexpr (std::is_same_v<Member, std::optional<QString>>)
                    return CsvCell::plain(value.value_or(QString()));
                else if constexpr (std::is_same_v<Member, bool>)
                    return CsvCell::plain(flag(value));
                else if constexpr (std::is_same_v<Member, std::optional<bool>>)
                    return CsvCell::plain(value ? flag(*value) : QString());
                else if constexpr (std::is_same_v<Member, std::optional<qint64>>)
                    return value ? CsvCell::numeric(QString::number(*value)) : CsvCell{};
                else if constexpr (std::is_same_v<Member, float>)
                    return CsvCell::numeric(QString::number(double(value), 'g', 9));
                else if constexpr (std::is_integral_v<Member> || std::is_enum_v<Member>)
                    return CsvCell::numeric(QString::number(qint64(value)));
                else if constexpr (std::is_same_v<Member, DateTime>)
                    return CsvCell::plain(value.isValid() ? value.toLocalTime().toQDateTime().toString(
                                                                QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                          : QString());
                else if constexpr (std::is_same_v<Member, QList<qint64>>)
                    return CsvCell::plain(QString::fromLatin1(RecordBinding::integerListToJson(value)));
                else
                    return CsvCell::plain(QString::fromUtf8(syncTablesToJson(value)));
            },
            field.member);
    }

private:
    static QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    Query<R> m_matching;
    const char *m_sortField;
    const FieldDescriptor<R> *m_sorted;
    QList<const FieldDescriptor<R> *> m_fields;
    // Where the last record written stands: the next page begins after it.
    std::optional<GenListCursor> m_last;
    bool m_ended = false;
};
