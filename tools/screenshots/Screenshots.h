#pragma once

#include <QString>

// Renders the pictures of the docs into PNG files: the login window, a form with sticks, the
// message pop-up and a long form scrolled halfway.
class Screenshots {
public:
    static bool render(const QString &directory);
};
