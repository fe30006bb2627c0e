#pragma once
// Keeps the network reachability fresh on a background thread, so reading it (every frame,
// from any thread) is one atomic load and never touches the disk.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/device/NetworkReachability.h"

namespace engine {

class ReachabilityMonitor {
public:
    using Probe = std::function<NetworkReachability()>;
    static constexpr std::chrono::milliseconds kDefaultInterval{3000};

    explicit ReachabilityMonitor(Probe probe, std::chrono::milliseconds interval = kDefaultInterval);
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    // Probes once at once (so the first read is real), then every interval. Does nothing if running.
    void Start();
    // Wakes the thread and waits for it; safe to call twice.
    void Stop();
    bool IsRunning() const;
    // The last probed value; NotReachable before the first probe.
    NetworkReachability Current() const { return current_.load(std::memory_order_relaxed); }

private:
    void Refresh();
    void Run(std::stop_token stop);

    Probe probe_;
    std::chrono::milliseconds interval_;
    std::atomic<NetworkReachability> current_{NetworkReachability::NotReachable};
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace engine
