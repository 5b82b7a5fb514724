/*
 * A fixed set of threads takes jobs from one deque in the order they were queued, with one mutex
 * over the deque and the shutdown flag. Producers block in enqueue while the deque is full, and
 * each job taken out wakes one of them. shutdown sets the flag, wakes everybody and joins the
 * threads.
 */
#include "BoundedTaskQueue.h"

BoundedTaskQueue::BoundedTaskQueue(size_t threads, size_t maxQueued) : m_maxQueued(maxQueued) {
    for (size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

BoundedTaskQueue::~BoundedTaskQueue() {
    shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> fn) {
    std::unique_lock lock(m_mutex);
    m_hasRoom.wait(lock, [this] { return m_jobs.size() < m_maxQueued || m_shutdown; });
    // After shutdown the job still runs: it owns the accepted socket and closes it.
    m_jobs.push_back(std::move(fn));
    m_hasJob.notify_one();
}

void BoundedTaskQueue::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (m_shutdown && m_threads.empty()) {
            return;
        }
        m_shutdown = true;
    }
    m_hasJob.notify_all();
    m_hasRoom.notify_all();
    for (std::thread &t : m_threads) {
        if (t.joinable()) {
            t.join();
        }
    }
    m_threads.clear();
}

void BoundedTaskQueue::work() {
    for (;;) {
        std::function<void()> fn;
        {
            std::unique_lock lock(m_mutex);
            // The wait ends on a job or on the flag, but a thread leaves only when the deque is
            // empty too: jobs still queued at shutdown are run first.
            m_hasJob.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
            if (m_jobs.empty()) {
                return;
            }
            fn = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_hasRoom.notify_one();
        }
        fn();
    }
}
