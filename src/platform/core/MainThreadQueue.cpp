#include "platform/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "platform/core/Guard.h"

namespace engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex);
        work.swap(queue);
    }
    for (auto& action : work) detail::Guarded("main-loop action", action);
}

std::size_t MainThreadQueue::Pending() {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

}  // namespace engine
