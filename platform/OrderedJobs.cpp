#include "platform/OrderedJobs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

void RunOrderedJobs(size_t count, size_t window, const OrderedJobs& jobs)
{
    window = std::max<size_t>(window, 1);
    // A few copies at once go faster; more only contend for the same memory.
    constexpr size_t kMostThreads = 4;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({ count, window, kMostThreads, cores });
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) {
            jobs.begin(i);
            jobs.work(i);
            if (!jobs.finish(i))
                return;
        }
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    // Only works within the window are under way, so a ring of the window's size tells them apart.
    std::vector<char> done(window, 0);
    size_t next = 0;
    size_t finished = 0;
    bool ended = false;
    auto worker = [&] {
        std::unique_lock lock(mutex);
        while (true) {
            // A work starts only within the window past the first unfinished one.
            changed.wait(lock, [&] { return ended || next == count || next < finished + window; });
            if (ended || next == count)
                return;
            const size_t job = next++;
            jobs.begin(job);
            lock.unlock();
            jobs.work(job);
            lock.lock();
            done[job % window] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (size_t i = 0; i < count; ++i) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done[i % window] != 0; });
            done[i % window] = 0;
        }
        const bool more = jobs.finish(i);
        {
            std::lock_guard lock(mutex);
            finished = i + 1;
            ended = !more;
        }
        changed.notify_all();
        if (!more)
            break;
    }
    for (std::thread& thread : pool)
        thread.join();
}
