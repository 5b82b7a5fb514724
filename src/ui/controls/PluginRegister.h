#pragma once

#include "generator/GenAnswer.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <functional>

// A validation plug-in: yields a validation text, which may carry commands ("{CMD:REFRESH}").
using PluginCallback = std::function<QCoro::Task<QString>()>;

// Validation plug-ins by form, field and phase ("AdminUser.email.b" runs before the control's own
// validation, ".a" after it). The screens register none; the controls still look them up at the
// points where a registered one would run.
class PluginRegister {
public:
    static QString key(const QString &tableName, const QString &fieldName, bool before);
    static void registerValidate(const QString &tableName, const QString &fieldName, bool before,
                                 PluginCallback callback);
    static void clear();
    static bool isRegisteredValidate(const QString &tableName, const QString &fieldName, bool before);
    // The plug-in's text read into an answer; an empty one when none is registered.
    static QCoro::Task<GenAnswer> callValidate(QString tableName, QString fieldName, bool before);

private:
    static QHash<QString, PluginCallback> &_validates();
};
