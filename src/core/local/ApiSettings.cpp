/*
 * Reads the call limits one setting at a time over a default-built ApiLimits, so a value that
 * cannot be used affects only its own field.
 */
#include "ApiSettings.h"

#include "SettingsService.h"

#include <limits>

namespace {
QVariant setting(Store &store, const char *key, const QVariant &defaultValue) {
    try {
        return SettingsService::getSettingInWorkerSync(store, QLatin1String(key), defaultValue);
    } catch (const std::exception &) {
        return defaultValue;
    }
}

qint64 positive(Store &store, const char *key, qint64 defaultValue, qint64 maximum) {
    // A text that is no number converts to 0 and so falls back to the default. A value above the
    // maximum is not clamped: with a maximum of 2147483647, a stored 3000000000 also gives the
    // default.
    const qint64 value = setting(store, key, defaultValue).toLongLong();
    return value > 0 && value <= maximum ? value : defaultValue;
}
} // namespace

ApiLimits ApiSettings::read(Store &store) {
    ApiLimits limits;
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    // The maximum of int as upper bound keeps the cast from cutting the value.
    limits.transferTimeoutMs = int(positive(store, kTransferTimeoutKey, limits.transferTimeoutMs, intMax));
    limits.deadlineMs = int(positive(store, kDeadlineKey, limits.deadlineMs, intMax));
    // QByteArray cannot hold more than this anyway.
    limits.maxAnswerBytes = positive(store, kMaxAnswerBytesKey, limits.maxAnswerBytes, qint64(1) << 40);
    limits.connectTimeoutMs = int(positive(store, kConnectTimeoutKey, limits.connectTimeoutMs, intMax));
    limits.allowInsecureHttp = setting(store, kAllowInsecureHttpKey, false).toBool();
    limits.caFile = setting(store, kCaFileKey, QString()).toString();
    return limits;
}
