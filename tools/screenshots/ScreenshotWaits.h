#pragma once

#include "ShownTexts.h"

#include "shell/GenFormPage.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"

#include <QCoreApplication>
#include <QTest>

// The waits the pictures share: a screen is grabbed only once it is built and laid out.
namespace screenshots {

// The form page on top of the window once its controls are built; nullptr when none is after five
// seconds.
inline GenFormPage *builtForm(MainPage &window) {
    GenFormPage *page = nullptr;
    const bool built = QTest::qWaitFor([&] {
        page = qobject_cast<GenFormPage *>(window.navigator()->top());
        return page && !page->isLoading() && page->column();
    });
    return built ? page : nullptr;
}

// A few rounds of events, for the layout and the painting to catch up before a grab.
inline void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace screenshots
