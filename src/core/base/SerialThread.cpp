/*
 * Feeds a mutex-guarded queue to one worker thread, which sleeps on the condition variable while
 * there is nothing to do; the destructor blocks until the queue is drained.
 */
#include "SerialThread.h"

SerialThread::SerialThread() : m_thread([this] { loop(); }) {}

SerialThread::~SerialThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialThread::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // An empty queue here means stopping, so jobs still queued run first.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Run unlocked, so that post() can queue more meanwhile.
        job();
    }
}
