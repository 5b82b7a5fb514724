#include "BoundedTaskQueue.h"

BoundedTaskQueue::BoundedTaskQueue(size_t threads, size_t maxQueued) : maxQueued_(maxQueued) {
    for (size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

BoundedTaskQueue::~BoundedTaskQueue() {
    shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> fn) {
    std::unique_lock lock(mutex_);
    hasRoom_.wait(lock, [this] { return jobs_.size() < maxQueued_ || shutdown_; });
    // After shutdown the job still runs: it owns the accepted socket and closes it.
    jobs_.push_back(std::move(fn));
    hasJob_.notify_one();
}

void BoundedTaskQueue::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (shutdown_ && threads_.empty()) {
            return;
        }
        shutdown_ = true;
    }
    hasJob_.notify_all();
    hasRoom_.notify_all();
    for (std::thread &t : threads_) {
        if (t.joinable()) {
            t.join();
        }
    }
    threads_.clear();
}

void BoundedTaskQueue::work() {
    for (;;) {
        std::function<void()> fn;
        {
            std::unique_lock lock(mutex_);
            hasJob_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
            if (jobs_.empty()) {
                return;
            }
            fn = std::move(jobs_.front());
            jobs_.pop_front();
            hasRoom_.notify_one();
        }
        fn();
    }
}
