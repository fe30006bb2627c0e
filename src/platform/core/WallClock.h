#pragma once
// The device's local wall clock (date and time), which ad caps and gaps are measured on. Tests
// and headless runs replace its source so runs repeat; the default is the system clock.
#include <chrono>
#include <functional>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
public:
    static WallTime Now();
    // A null source goes back to the system clock.
    static void SetSource(std::function<WallTime()> source);
    // The zero date-time: a stamp that was never set, so its cap or gap has long passed.
    static constexpr WallTime Zero() { return WallTime{}; }
    static WallTime Plus(WallTime t, double seconds) {
        return t + std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
    }
};

}  // namespace engine
