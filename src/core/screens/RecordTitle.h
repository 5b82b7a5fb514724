#pragma once

#include "base/TS.h"

#include <QString>

// A title is one whole phrase with the parent's display text as %1, so that each language puts the
// parent, the article and the agreement where it wants them; a title without parent (none, or one
// without display text) has a key of its own.
inline QString titled(const char *alone, const char *withParent, const QString &parent) {
    return parent.isEmpty() ? TS::l(QLatin1String(alone)) : TS::l(QLatin1String(withParent)).arg(parent);
}

// The title of a form that adds a record (objectId 0) or modifies one.
inline QString formTitle(qint64 objectId, const char *add, const char *modify, const char *addOf,
                         const char *modifyOf, const QString &parent) {
    return objectId != 0 ? titled(modify, modifyOf, parent) : titled(add, addOf, parent);
}
