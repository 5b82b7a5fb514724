/*
 * Keeps the version texts in writable statics, joined afresh on each text() call.
 */
#include "AppVersion.h"

QString AppVersion::appVersion = QStringLiteral("1.0.0");
QString AppVersion::appBuild = QStringLiteral("5");

QString AppVersion::text() {
    return appVersion + QStringLiteral(" (build ") + appBuild + QStringLiteral(")");
}
