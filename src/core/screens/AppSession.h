#pragma once

#include <QString>
#include <QStringList>

// What the window asks of the session and the store it opened, besides the screens: the side
// menu's header, signing out, the developer's menus and where its caches live. The window reaches
// the session only through this and the screens.
class AppSession {
public:
    // The lines under the side menu's title: "The company", the cloud database and the signed-in
    // user's first and last name.
    static QStringList menuHeaderLines();
    // Back to the login screen, with nothing below it; the session ends (its ticks, a pending export
    // retry, its token, the store of the window).
    static void signOut();
    // Someone is signed in (the search over every kind of record waits for that).
    static bool isSignedIn();
    // The setting "is_developer_mode"; false while no store is open.
    static bool isDeveloperMode();
    // A directory for a cache of that name in the data directory.
    static QString cacheDirectory(const QString &name);
};
