#pragma once

// The calling thread's share of the processor.
class ThreadPriority {
public:
    // A thread that works in the background (an import, its decoding and storing) gives way to
    // the user-interface thread: on Linux it runs at nice 5, so that the window, at 0, gets about
    // three times its share of a busy core. Mild on purpose: beside other busy programs the
    // background still gets a quarter of a core. Elsewhere nothing changes.
    static void lowerForBackground();

    static constexpr int kBackgroundNice = 5;
};
