#include "platform/core/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/Guard.h"

namespace engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
// Whether `queue` may hold work, set and cleared with the mutex held: a frame with nothing
// posted reads it alone instead of taking the lock.
std::atomic<bool> posted{false};
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(action));
    posted.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    // Work posted while this reads false is drained next frame, as if posted a moment later.
    if (!posted.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex);
        work.swap(queue);
        posted.store(false, std::memory_order_relaxed);
    }
    for (auto& action : work) detail::Guarded("main-loop action", action);
}

std::size_t MainThreadQueue::Pending() {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

}  // namespace engine
