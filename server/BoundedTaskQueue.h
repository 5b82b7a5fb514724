#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// httplib's own pool queues accepted connections without limit. This one holds at most `maxQueued`:
// when it is full the accepting thread waits, and further clients wait in the kernel's backlog.
class BoundedTaskQueue : public httplib::TaskQueue {
public:
    BoundedTaskQueue(size_t threads, size_t maxQueued);
    ~BoundedTaskQueue() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();

    size_t m_maxQueued;
    bool m_shutdown = false;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_hasJob;
    std::condition_variable m_hasRoom;
};
