#pragma once
// A first-in first-out queue of actions that any thread may add to and one owner drains on the
// main loop. A drain runs until the queue is empty, so actions added meanwhile run in the same
// drain; a throwing action is logged and the next still runs.
#include <deque>
#include <functional>
#include <mutex>

class ActionQueue {
public:
    void Enqueue(std::function<void()> action);
    void Drain();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};
