#pragma once
// Work an SDK stand-in answers later (load answers, ad events, start-up), timed on the game's
// unscaled clock and run where the stand-in pumps it, once a frame on the main loop. A headless
// run at a fixed frame delta so gets every answer in the same frame however fast or slow the
// machine is; in a window the unscaled clock is real time, as a player expects.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class SdkSchedule {
public:
    using Runner = std::function<void(std::function<void()>& action)>;

    // The main loop, or the SDK's own thread while the main loop waits on it (so never during
    // a frame). `seconds` of unscaled time from now; 0 or less: at the next pump.
    void Later(double seconds, std::function<void()> action);
    // Main loop: runs every action due by now, earliest first (posting order among equals),
    // with those they schedule for now. `run` runs each one (default: right here).
    void RunDue(const Runner& run = {});
    void Clear();
    bool Empty() const;

    // The game's unscaled time (s), 0 before an engine exists.
    static double Now();

private:
    struct Pending {
        double due;
        long long order;
        std::function<void()> action;
    };
    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    long long order_ = 0;
};

}  // namespace engine
