#pragma once
// Multicast events. `Event` is for the main loop; `StaticEvent` may be added to and
// removed from on any thread. A throwing listener is logged and the next one still runs.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Guard.h"

namespace engine {

using ListenerId = std::uint64_t;

namespace detail {
ListenerId NextListenerId();

template <class Fn, class... Args>
void CallGuarded(const Fn& fn, Args&... args) {
    Guarded("event listener", [&] { fn(args...); });
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId AddListener(Handler handler) { return Add(std::move(handler), false); }
    // Listeners wired by the scene; RemoveAllListeners keeps them.
    ListenerId AddWiredListener(Handler handler) { return Add(std::move(handler), true); }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    // Removes the run-time listeners only.
    void RemoveAllListeners() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.wired; });
    }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners; raise over a copy.
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) detail::CallGuarded(l.handler, args...);
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
        bool wired;
    };
    ListenerId Add(Handler handler, bool wired) {
        ListenerId id = detail::NextListenerId();
        listeners_.push_back({id, std::move(handler), wired});
        return id;
    }
    std::vector<Listener> listeners_;
};

template <class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId AddListener(Handler handler) {
        std::lock_guard lock(mutex_);
        ListenerId id = detail::NextListenerId();
        listeners_.push_back({id, std::move(handler)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    std::size_t listenerCount() const {
        std::lock_guard lock(mutex_);
        return listeners_.size();
    }
    void Invoke(Args... args) const {
        std::vector<Listener> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = listeners_;
        }
        for (const Listener& l : snapshot) detail::CallGuarded(l.handler, args...);
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
