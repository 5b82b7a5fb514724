/*
 * Turns a request made of plain names and texts into a list export. makeListExport finds the
 * registered list, waits for its first controls, lets setFirstControl write each requested filter
 * into them and hands them to the definition. A name or value that does not fit stops the whole
 * request with a Failure.
 */
#include "ListExportRequest.h"

#include "GenListForm.h"
#include "base/Failure.h"
#include "base/TS.h"

namespace {
QString joined(const QStringList &names) {
    return names.isEmpty() ? TS::l(QStringLiteral("none")) : names.join(QStringLiteral(", "));
}

// Sets the first control of that field name to the value as the window would: a choice's key, a
// tick's "true" or "false", else the text.
void setFirstControl(const GenControls &controls, const QString &name, const QString &value) {
    // Collects the names passed on the way. The list is complete only when the loop ends without a
    // match, which is when the error text needs it.
    QStringList names;
    for (const GenControlPtr &control : controls) {
        // The markers that lay the controls out in rows are no filters.
        if (control->fieldName.isEmpty() || isRowMarkerType(control->type))
            continue;
        names.append(control->fieldName);
        if (control->fieldName != name)
            continue;
        if (control->dropdownItems) {
            // The value must be a key, not the displayed text: for the choices of
            // Maps::billFrequencies "3" is accepted and "year" is refused.
            QStringList keys;
            for (const auto &[key, shown] : *control->dropdownItems)
                keys.append(key);
            if (!keys.contains(value))
                throw Failure(
                    TS::l(QStringLiteral("Unknown value \"%1\" for the filter %2; the values are: %3"))
                        .arg(value, name, joined(keys)));
            control->value = value;
        } else if (control->type == GenControlType::checkBox || control->type == GenControlType::switchBox) {
            if (value != QLatin1String("true") && value != QLatin1String("false"))
                throw Failure(TS::l(QStringLiteral("The filter %1 takes true or false")).arg(name));
            // The control gets a bool here, not the text; the check above lets only the two
            // lower-case words through, so "True" or "1" is refused.
            control->value = value == QLatin1String("true");
        } else {
            control->value = value;
        }
        return;
    }
    throw Failure(
        TS::l(QStringLiteral("Unknown filter \"%1\"; the filters are: %2")).arg(name, joined(names)));
}
} // namespace

QCoro::Task<std::unique_ptr<GenListExport>> makeListExport(ListExportRequest request) {
    const QStringList tables = GenListForm::exportableNames();
    QString table;
    // Keeps the registered spelling instead of the typed one, because the lookup below uses it.
    for (const QString &name : tables)
        if (name.compare(request.table, Qt::CaseInsensitive) == 0)
            table = name;
    if (table.isEmpty())
        throw Failure(TS::l(QStringLiteral("Unknown table \"%1\"; the tables are: %2"))
                          .arg(request.table, joined(tables)));
    const GenListFormPtr definition = GenListForm::get(table);
    auto firstControls = definition->genListFirstControls();
    const GenControls controls = co_await firstControls;
    // The list is const but holds pointers, so the controls themselves change and genListExport
    // sees the new values. If a field name is requested twice, the later value wins.
    for (const auto &[name, value] : std::as_const(request.filters))
        setFirstControl(controls, name, value);
    co_return definition->genListExport(controls, request.search, request.columns, request.parentId,
                                        request.parentTableName);
}
