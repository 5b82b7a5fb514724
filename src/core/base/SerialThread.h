#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

// One long-lived thread that runs the jobs handed to it one after the other, in the order given:
// work that a busy thread hands off to go on with its own meanwhile. Being always the same thread,
// it keeps its per-thread state (a JSON parser, say) from one job to the next. A job's result or
// exception comes through its future; a future dropped unread leaves the job to finish unseen, so
// a job owns whatever it works on.
class SerialThread {
public:
    SerialThread();
    ~SerialThread(); // runs the jobs still queued, then ends the thread
    SerialThread(const SerialThread &) = delete;
    SerialThread &operator=(const SerialThread &) = delete;

    template <class Job> std::future<std::invoke_result_t<Job &>> run(Job job) {
        using Result = std::invoke_result_t<Job &>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }

private:
    void post(std::function<void()> job);
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
