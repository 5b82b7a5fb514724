/*
 * Keeps a failure count and a closing time per client address, guarded by one mutex, so that a
 * sign-in can ask waitFor() first and then report its outcome through failed() or succeeded().
 */
#include "SignInThrottle.h"

#include <algorithm>

std::chrono::milliseconds SignInThrottle::waitFor(const std::string &address, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    const auto it = m_addresses.find(address);
    if (it == m_addresses.end() || it->second.closedUntil <= now) {
        return std::chrono::milliseconds(0);
    }
    // Rounded up: 0.4 ms left must not come out as zero, which means open.
    return std::chrono::ceil<std::chrono::milliseconds>(it->second.closedUntil - now);
}

void SignInThrottle::failed(const std::string &address, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    if (m_addresses.size() >= kMaxAddresses && !m_addresses.count(address)) {
        // Forget the addresses whose wait is over before growing further; failing that, start over
        // rather than grow without bound.
        std::erase_if(m_addresses, [now](const auto &entry) { return entry.second.closedUntil <= now; });
        if (m_addresses.size() >= kMaxAddresses) {
            m_addresses.clear();
        }
    }
    State &state = m_addresses[address];
    ++state.failures;
    if (state.failures >= kFreeFailures) {
        // The fifth failure closes for 1 s, the sixth for 2 s, the eleventh for 60 s instead of 64
        // s. Capping the exponent at 16 keeps the shift within an int.
        const int doublings = std::min(state.failures - kFreeFailures, 16);
        state.closedUntil = now + std::min(kFirstWait * (1 << doublings), kLongestWait);
    }
}

void SignInThrottle::succeeded(const std::string &address) {
    std::lock_guard lock(m_mutex);
    m_addresses.erase(address);
}
