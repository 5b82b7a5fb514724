#pragma once

class DateTime;

// The time source of everything that depends on "now" (journal windows, elapsed texts, "today" in
// the log). Tests move it; production reads the system clock.
class Clock {
public:
    static DateTime now();                     // local time
    static void setFixed(const DateTime &now); // tests: freeze at this instant
    static void advanceUsecs(long long usecs); // tests: move a frozen clock forward
    static void reset();                       // back to the system clock
};
