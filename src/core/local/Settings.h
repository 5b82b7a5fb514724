#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// One setting the application knows by name.
struct SettingDefinition {
    QVariant defaultValue; // whole number, text or boolean
    QString label;         // through the text lookup; "" when none
    QString explanation;
};

// The registry of named settings with their defaults: `local`, then `format`.
class Settings {
public:
    using Group = QList<std::pair<QString, SettingDefinition>>;
    static const Group &local();
    static const Group &format();

    static std::optional<SettingDefinition> getSetting(const QString &key);
    // The stored value with the registry's default; Failure "Setting 'key' not found" otherwise.
    static QVariant get(const QString &key);
    static QCoro::Task<QString> save(QString key, QVariant value); // answers ""
};
