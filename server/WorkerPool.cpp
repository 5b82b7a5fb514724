/*
 * Runs queued jobs on a fixed number of threads. tryPost() and post() both go through push() and
 * differ only in whether the queue bound applies. After stop() no job gets in, but those already
 * queued are still run before the threads are joined.
 */
#include "WorkerPool.h"

WorkerPool::WorkerPool(size_t threads, size_t maxQueued) : m_maxQueued(maxQueued) {
    for (size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    stop();
}

bool WorkerPool::tryPost(std::function<void()> job) {
    return push(std::move(job), true);
}

void WorkerPool::post(std::function<void()> job) {
    push(std::move(job), false);
}

bool WorkerPool::push(std::function<void()> job, bool bounded) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped || (bounded && m_jobs.size() >= m_maxQueued)) {
            return false;
        }
        m_jobs.push_back(std::move(job));
    }
    m_hasJob.notify_one();
    return true;
}

void WorkerPool::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_hasJob.notify_all();
    // Must not be reached from a job: a worker cannot join itself.
    for (std::thread &t : m_threads) {
        if (t.joinable()) {
            t.join();
        }
    }
    // The destructor calls stop() again; with the list emptied, a second call joins nothing.
    m_threads.clear();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_hasJob.wait(lock, [this] { return !m_jobs.empty() || m_stopped; });
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Run with the mutex released, so a job may post further jobs.
        job();
    }
}
