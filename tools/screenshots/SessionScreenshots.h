#pragma once

#include <QString>

// Renders the pictures of a signed-in session into PNG files: the side menu open over the menu
// page, the synchronization screen during a run and the warning icon of the title bar. They use a store of
// their own in a temporary directory, never the user's.
class SessionScreenshots {
public:
    static bool render(const QString &directory);
};
