#include "Clock.h"

#include "DateTime.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <limits>

namespace {
constexpr long long kSystem = std::numeric_limits<long long>::min();
std::atomic<long long> fixedUsecs{kSystem};
} // namespace

DateTime Clock::now() {
    const long long fixed = fixedUsecs.load();
    if (fixed != kSystem)
        return DateTime::fromUsecsSinceEpoch(fixed, false);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::fromUsecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count(), false);
}

void Clock::setFixed(const DateTime &now) {
    fixedUsecs = now.toUsecsSinceEpoch();
}

void Clock::advanceUsecs(long long usecs) {
    long long current = fixedUsecs.load();
    if (current == kSystem)
        current = now().toUsecsSinceEpoch();
    fixedUsecs = current + usecs;
}

void Clock::reset() {
    fixedUsecs = kSystem;
}
