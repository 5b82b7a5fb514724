#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads running jobs in arrival order. The event loop hands it the work behind an
// answer; it never waits on the pool, which refuses a job rather than queue beyond its bound.
class WorkerPool {
public:
    WorkerPool(size_t threads, size_t maxQueued);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // False (and the job dropped) when the queue is full or the pool stopped.
    bool tryPost(std::function<void()> job);
    // Queues whatever the bound: for the next piece of an answer already under way.
    void post(std::function<void()> job);
    void stop();

private:
    bool push(std::function<void()> job, bool bounded);
    void work();

    size_t m_maxQueued;
    bool m_stopped = false;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_hasJob;
};
