#pragma once
// Work posted from other threads (SDK callbacks, network replies) to run on the main loop
// at the start of the next frame.
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs everything posted so far; a throwing action is logged and the rest still run.
    static void Drain();
    static std::size_t Pending();
};

}  // namespace engine
