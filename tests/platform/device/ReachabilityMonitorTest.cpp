/*
 * Checks a monitor that calls a probe function in the background at a fixed interval and hands out
 * the last result through Current. Start has a first result ready when it returns, and Stop ends
 * the probing but keeps that result. The probes read atomics because the test changes them while
 * the monitor may be calling the probe from its own thread.
 */
#include "platform/device/ReachabilityMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Waits until `monitor` reports `wanted`, giving up after a generous bound.
bool EventuallyReports(const ReachabilityMonitor& monitor, NetworkReachability wanted) {
    // The steady clock is not moved by changes to the system time, so the bound holds.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (monitor.Current() != wanted) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ReachabilityMonitorTest, FirstReadIsRealAndChangesArePickedUpInTheBackground) {
    std::atomic<NetworkReachability> network{NetworkReachability::ReachableViaLocalAreaNetwork};
    std::atomic<int> probes{0};
    // Declared after the atomics it refers to, so it is destroyed, and its thread stopped, before
    // they are.
    ReachabilityMonitor monitor(
        [&] {
            ++probes;
            return network.load();
        },
        5ms);
    EXPECT_EQ(monitor.Current(), NetworkReachability::NotReachable);
    monitor.Start();
    EXPECT_EQ(monitor.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);  // no wait needed
    EXPECT_TRUE(monitor.IsRunning());

    network = NetworkReachability::NotReachable;
    EXPECT_TRUE(EventuallyReports(monitor, NetworkReachability::NotReachable));
    network = NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_TRUE(EventuallyReports(monitor, NetworkReachability::ReachableViaCarrierDataNetwork));

    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    // Taken after Stop has returned, so the equality below also rules out a probe still under way.
    const int afterStop = probes;
    network = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(probes.load(), afterStop);
    EXPECT_EQ(monitor.Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    monitor.Stop();  // twice is fine
}

TEST(ReachabilityMonitorTest, StopDoesNotWaitOutTheInterval) {
    // With an hour between probes, a stop that waited for the next wake-up would hang here.
    ReachabilityMonitor monitor([] { return NetworkReachability::ReachableViaLocalAreaNetwork; }, 1h);
    monitor.Start();
    monitor.Stop();
    monitor.Start();  // and it can start again
    EXPECT_TRUE(monitor.IsRunning());
}  // the destructor stops it too

TEST(ReachabilityMonitorTest, AThrowingProbeKeepsTheLastValue) {
    std::atomic<bool> fail{false};
    ReachabilityMonitor monitor(
        [&]() -> NetworkReachability {
            if (fail) throw std::runtime_error("sysfs went away");
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        },
        1ms);
    monitor.Start();
    // Set only after Start, whose first probe has to succeed to leave a value worth keeping.
    fail = true;
    // An exception leaving a thread's function would end the process, so getting past this wait
    // shows that it was caught.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(monitor.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace engine
