#pragma once
// Waits for work on other threads (uploads, fetches) to show its effect. The limit only stops a
// broken test from hanging; nothing is measured against it.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
