/*
 * Takes the lock just to add, take or count, and runs each action with it released. An action can
 * therefore call Enqueue itself without blocking on a mutex its own thread holds.
 */
#include "ads/ActionQueue.h"

#include <exception>
#include <string>

#include "platform/core/Debug.h"

void ActionQueue::Enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

void ActionQueue::Drain() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (actions_.empty()) return;
            action = std::move(actions_.front());
            actions_.pop_front();
        }
        try {
            // An empty function is skipped; calling it would throw std::bad_function_call.
            if (action) action();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Exception: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Exception: unknown");
        }
    }
}

std::size_t ActionQueue::size() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}
