#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Slows password guessing per client address: the first failures are free, each further one closes
// the address's sign-ins for a time that doubles, and a success opens them again. Other addresses
// and every other call are untouched.
class SignInThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeFailures = 5;
    static constexpr std::chrono::milliseconds kFirstWait{1000};
    static constexpr std::chrono::milliseconds kLongestWait{60000};
    static constexpr size_t kMaxAddresses = 10000;

    // How long the address must still wait before its next sign-in is looked at; zero when it may
    // sign in now.
    std::chrono::milliseconds waitFor(const std::string &address, Clock::time_point now = Clock::now());
    void failed(const std::string &address, Clock::time_point now = Clock::now());
    void succeeded(const std::string &address);

private:
    struct State {
        int failures = 0;
        Clock::time_point closedUntil;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, State> m_addresses;
};
