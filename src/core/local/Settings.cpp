/*
 * Holds the table of known settings and ties each name to its default value. A read looks the name
 * up here first and then asks SettingsService for the stored value, passing the default along.
 * That default does two jobs: it is the answer when nothing is stored, and its type selects the
 * slot that is read. Writing goes straight to SettingsService without consulting the table.
 */
#include "Settings.h"

#include "SettingsService.h"
#include "base/Failure.h"
#include "base/TS.h"

namespace {
// Label and explanation are optional; an empty one skips the text lookup and stays empty, as for
// "log_peppol", which has a default only.
std::pair<QString, SettingDefinition> entry(const char *key, const QVariant &defaultValue,
                                            const char *label = "", const char *explanation = "") {
    const QString labelText = QString::fromUtf8(label);
    const QString explanationText = QString::fromUtf8(explanation);
    return {QString::fromLatin1(key),
            SettingDefinition{defaultValue, labelText.isEmpty() ? labelText : TS::l(labelText),
                              explanationText.isEmpty() ? explanationText : TS::l(explanationText)}};
}
} // namespace

const Settings::Group &Settings::local() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const Group group{
        entry("synchronize_export_automatic", 1, "Automatic export to the cloud",
              "When we save data locally, this setting defines what is saved directly to the cloud."),
        entry("synchronize_import_automatic", 9, "Automatic import from the cloud",
              "At a specified frequency, the data updated in the cloud can be imported locally."),
        entry("synchronize_frequency", 0, "Frequency of the automatic synchronization",
              "Define the time interval at which the app will check modified data in the cloud."),
        entry("no_cache_doc_updated", false,
              "Documents were added/modified/deleted or imported from the cloud",
              "Is set to true when documents were added/modified/deleted or imported from the cloud (used by "
              "the "
              "dashboard)."),
        entry(
            "synchronize_transaction", false, "Post objects inside a transaction",
            "Set to true to post objects inside a transaction. This is useful when you want to post multiple "
            "objects at once."),
        entry(
            "synchronize_safe", false, "Add checks when posting new docs (slower)",
            "Set to true to check if the document/row/payments already exist before posting them.\nIt's not "
            "necessary except in case of problems."),
        entry("log_peppol", true),
        entry("Log_peppol_header", false),
        entry("admin_log_last_id_seen", 0),
        entry("email_is_html", true),
        entry(
            "pos_hide_full_text_search", false, "Hide full text search in POS",
            "When activated, the full text search is hidden in the POS interface and will display on "
            "request.\n"
            "This is useful on mobile devices to avoid the keyboard appearing automatically when the POS is "
            "opened."),
        entry("is_developer_mode", false),
    };
    return group;
}

const Settings::Group &Settings::format() {
    static const Group group{
        entry("FORMAT_DATE", QStringLiteral("dd/MM/yyyy"), "Date format",
              "dd = day, MM = month numeric, MMM = month abbreviate, MMMM = month full, yy or yyyy = year, E "
              "or EEE "
              "= day of week abbreviate, EEEE = day of week full"),
        entry("FORMAT_TIME", QStringLiteral("HH:mm"), "Time format",
              "HH = hour 24, hh = hour 12, mm = minute, ss = second, a = AM/PM"),
        entry("FORMAT_DATETIME", QStringLiteral("dd/MM/yyyy HH:mm"), "Date and time format"),
        entry("FORMAT_DECIMAL_SEPARATOR", QStringLiteral("."), "Decimal separator"),
        entry("FORMAT_THOUSAND_SEPARATOR", QStringLiteral(","), "Thousand separator"),
    };
    return group;
}

// Searches both groups in order and compares names exactly, case included: "Log_peppol_header" is
// found only with its capital L. The answer is a copy, so changing it leaves the registry as it
// was.
std::optional<SettingDefinition> Settings::getSetting(const QString &key) {
    for (const Group *group : {&local(), &format()})
        for (const auto &[name, definition] : *group)
            if (name == key)
                return definition;
    return std::nullopt;
}

QVariant Settings::get(const QString &key) {
    const std::optional<SettingDefinition> definition = getSetting(key);
    if (!definition)
        throw Failure(QStringLiteral("Setting '") + key + QStringLiteral("' not found"));
    // The default's type matters beyond its value: "synchronize_frequency" has 0 and reads the
    // whole-number slot, "is_developer_mode" has false and reads the boolean slot. Changing the
    // type of a default would leave values already stored in the old slot unread.
    return SettingsService::getSettingSync(key, definition->defaultValue);
}

QCoro::Task<QString> Settings::save(QString key, QVariant value) {
    // The slot written follows the type of this value, not that of the registered default. A
    // boolean setting must therefore be saved as a boolean: the number 1 would land in the
    // whole-number slot, where get() does not look for it. A Failure for an unsupported type
    // reaches the caller.
    co_await SettingsService::saveSetting(key, value);
    co_return QString();
}
