#include "ApiParam.h"

#include <QUrl>

ApiParam &ApiParam::current() {
    thread_local ApiParam param;
    return param;
}

QString ApiParam::resolveBaseUrl(const QString &fromCommandLine) {
    QString url = fromCommandLine;
    if (url.isEmpty())
        url = qEnvironmentVariable("ORVANE_API_URL");
    if (url.isEmpty())
        url = QLatin1String(kDefaultBaseUrl);
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")) ||
        parsed.host().isEmpty())
        return {};
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}
