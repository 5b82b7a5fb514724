/*
 * Keeps validation callbacks in one process-wide hash, each under a text key made of table, field
 * and phase. callValidate builds the same key as registration did, awaits the callback it finds
 * and has GenAnswer::read turn the text into an answer.
 */
#include "controls/PluginRegister.h"

QHash<QString, PluginCallback> &PluginRegister::_validates() {
    static QHash<QString, PluginCallback> map;
    return map;
}

QString PluginRegister::key(const QString &tableName, const QString &fieldName, bool before) {
    return tableName + u'.' + fieldName + u'.' + (before ? u'b' : u'a');
}

void PluginRegister::registerValidate(const QString &tableName, const QString &fieldName, bool before,
                                      PluginCallback callback) {
    // A second registration under the same key replaces the first callback.
    _validates()[key(tableName, fieldName, before)] = std::move(callback);
}

void PluginRegister::clear() {
    _validates().clear();
}

bool PluginRegister::isRegisteredValidate(const QString &tableName, const QString &fieldName, bool before) {
    return _validates().contains(key(tableName, fieldName, before));
}

QCoro::Task<GenAnswer> PluginRegister::callValidate(QString tableName, QString fieldName, bool before) {
    // A copy: the registry may change while the plug-in runs.
    const PluginCallback callback = _validates().value(key(tableName, fieldName, before));
    // A key without an entry gives an empty std::function, which would throw if called.
    if (!callback)
        co_return GenAnswer{};
    auto running = callback();
    const QString answer = co_await running;
    co_return GenAnswer::read(answer);
}
