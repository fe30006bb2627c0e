/*
 * Probes once on the thread that calls Start, then repeats on a worker that sleeps between probes,
 * while readers load just the atomic result. The mutex guards the thread handle, and the worker
 * lets go of it while it probes.
 */
#include "platform/device/ReachabilityMonitor.h"

#include <pthread.h>

#include <exception>

#include "platform/core/Debug.h"

namespace engine {

ReachabilityMonitor::ReachabilityMonitor(Probe probe, std::chrono::milliseconds interval)
    : probe_(std::move(probe)), interval_(interval) {}

ReachabilityMonitor::~ReachabilityMonitor() { Stop(); }

void ReachabilityMonitor::Start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    Refresh();
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void ReachabilityMonitor::Stop() {
    // The join comes after the lock is released: the worker must retake the mutex to leave its
    // wait, so joining under it would deadlock.
    std::jthread finished;
    {
        std::lock_guard lock(mutex_);
        finished = std::move(thread_);
    }
    finished.request_stop();  // wakes the wait below at once
    if (finished.joinable()) finished.join();
}

bool ReachabilityMonitor::IsRunning() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

void ReachabilityMonitor::Refresh() {
    try {
        current_.store(probe_(), std::memory_order_relaxed);
    } catch (const std::exception& e) {
        // When a probe throws, the last stored value stays.
        Debug::LogWarning(std::string("Reachability check failed: ") + e.what());
    }
}

void ReachabilityMonitor::Run(std::stop_token stop) {
    pthread_setname_np(pthread_self(), "reachability");
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate is always false, so a spurious wake goes back to waiting; a timeout or a
        // stop request ends it.
        wake_.wait_for(lock, stop, interval_, [] { return false; });
        if (stop.stop_requested()) return;
        lock.unlock();
        Refresh();
        lock.lock();
    }
}

}  // namespace engine
