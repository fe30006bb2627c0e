/*
 * Holds actions with a due time and runs them when RunDue is called. Later stamps each with a
 * rising order number, which settles ties between equal times; a mutex guards the list.
 */
#include "platform/sdk/SdkSchedule.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

double SdkSchedule::Now() { return Engine::Current() ? Time::unscaledTimeAsDouble() : 0.0; }

void SdkSchedule::Later(double seconds, std::function<void()> action) {
    const double due = Now() + std::max(0.0, seconds);
    std::lock_guard lock(mutex_);
    pending_.push_back({due, order_++, std::move(action)});
}

void SdkSchedule::RunDue(const Runner& run) {
    const double now = Now();
    for (;;) {
        std::function<void()> action;
        {
            // The lock covers only the removal, so an action can call Later itself. `now` stays
            // fixed for the whole pump: while the clock stands still, an action posted with 0 s
            // runs in this same loop, and one that keeps reposting itself that way would never let
            // it end.
            std::lock_guard lock(mutex_);
            auto due = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (due == pending_.end() || due->due > now) return;
            action = std::move(due->action);
            pending_.erase(due);
        }
        if (run) run(action);
        else action();
    }
}

void SdkSchedule::Clear() {
    std::vector<Pending> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        order_ = 0;
    }
    // Destroyed outside the lock: a captured object's destructor may schedule again.
}

bool SdkSchedule::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
