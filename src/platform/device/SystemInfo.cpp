/*
 * Keeps the profile, the values pushed in by window and renderer, the cached machine facts and the
 * network monitor in one State, reached through Locked. The mutex is not recursive, so code run
 * inside Locked must use the State helpers, not SystemInfo's public methods. A stored 0 means "not
 * told", and getters that have a fallback apply it on reading. Stopping the monitor and reading
 * the battery happen after the lock is released.
 */
#include "platform/device/SystemInfo.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Application.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/LinuxDeviceProbe.h"
#include "platform/device/ReachabilityMonitor.h"
#include "platform/store/PlayerPrefs.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path probeRoot = "/";
    std::optional<DeviceFacts> machine;  // read on first use
    DeviceProfile profile;
    int windowRefreshRate = 0;           // Hz; 0 = not told
    float windowDpi = 0.0f;              // 0 = not told
    int rendererGraphicsMemory = 0;      // MB; 0 = not told
    std::unique_ptr<ReachabilityMonitor> monitor;

    // Callers must hold the mutex, since this fills the cache. SetProbeRoot and Reset empty it, so
    // the next call probes again.
    const DeviceFacts& Machine() {
        if (!machine) machine = LinuxDeviceProbe(probeRoot).ReadFacts();
        return *machine;
    }
};

State& GetState() {
    static State state;
    return state;
}

// Runs `read` on the state under its lock.
template <typename Read>
auto Locked(Read read) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return read(s);
}

int RawRefreshRate(State& s) {
    // An override wins even when it is 0: with a 144 Hz window and an override of 0, the rate
    // counts as unknown and refreshRate() gives 60.
    if (s.profile.refreshRate) return *s.profile.refreshRate;
    return s.windowRefreshRate;
}

float RawDpi(State& s) {
    if (s.profile.dpi) return *s.profile.dpi;
    return s.windowDpi > 0.0f ? s.windowDpi : s.Machine().dpi;
}

}  // namespace

int SystemInfo::systemMemorySize() {
    return Locked([](State& s) { return s.profile.systemMemorySize.value_or(s.Machine().systemMemorySize); });
}

int SystemInfo::graphicsMemorySize() {
    return Locked([](State& s) {
        // Returns step by step instead of using value_or, whose argument is evaluated first, so
        // the machine is probed just when profile and renderer give nothing.
        if (s.profile.graphicsMemorySize) return *s.profile.graphicsMemorySize;
        if (s.rendererGraphicsMemory > 0) return s.rendererGraphicsMemory;
        const int probed = s.Machine().graphicsMemorySize;
        return probed > 0 ? probed : kUnknownGraphicsMemorySize;
    });
}

int SystemInfo::processorCount() {
    return Locked([](State& s) { return s.profile.processorCount.value_or(s.Machine().processorCount); });
}

int SystemInfo::refreshRate() {
    const int rate = Locked(RawRefreshRate);
    return rate > 0 ? rate : kAssumedRefreshRate;
}

bool SystemInfo::isRefreshRateKnown() { return Locked(RawRefreshRate) > 0; }

float SystemInfo::dpi() { return Locked(RawDpi); }

float SystemInfo::density() {
    const float value = dpi();
    // A 320 dpi screen gives 320 / 160 = 2.
    return value > 0.0f ? value / kBaselineDpi : 1.0f;
}

float SystemInfo::batteryLevel() {
    // Copies what it needs and lets go of the lock, because without an override the battery is
    // read from the machine on each call, not cached.
    const auto [fixed, root] = Locked([](State& s) { return std::pair(s.profile.batteryLevel, s.probeRoot); });
    if (fixed) return *fixed;
    return LinuxDeviceProbe(root).BatteryLevel();
}

bool SystemInfo::IsBatteryAtOrBelow(float level) {
    const float battery = batteryLevel();
    // An unknown battery's -1 would pass the second test for a level of 0.2; the first test rules
    // it out.
    return battery >= 0.0f && battery <= level;
}

std::string SystemInfo::operatingSystem() {
    return Locked([](State& s) { return s.profile.operatingSystem.value_or(s.Machine().operatingSystem); });
}

std::string SystemInfo::deviceModel() {
    return Locked([](State& s) { return s.profile.deviceModel.value_or(s.Machine().deviceModel); });
}

std::string SystemInfo::deviceUniqueIdentifier() {
    return Locked([](State& s) {
        if (s.profile.deviceUniqueIdentifier) return *s.profile.deviceUniqueIdentifier;
        return DeviceIdentifier::GetOrCreate(*PlayerPrefs::Current());
    });
}

std::string SystemInfo::applicationVersion() {
    return Locked([](State& s) { return s.profile.applicationVersion.value_or(Application::version()); });
}

NetworkReachability SystemInfo::internetReachability() {
    return Locked([](State& s) {
        if (s.profile.internetReachability) return *s.profile.internetReachability;
        // Built on the first read without an override. Start() probes before it returns, so this
        // read waits for one probe under the lock. The lambda keeps its own probe, tied to the
        // root of that moment.
        if (!s.monitor) {
            s.monitor = std::make_unique<ReachabilityMonitor>(
                [probe = LinuxDeviceProbe(s.probeRoot)] { return probe.Reachability(); });
            s.monitor->Start();
        }
        return s.monitor->Current();
    });
}

void SystemInfo::ApplyProfile(const DeviceProfile& profile) {
    Locked([&](State& s) { s.profile = profile; });
}

void SystemInfo::SetDisplay(int refreshRateHz, float dpi) {
    Locked([&](State& s) {
        s.windowRefreshRate = std::max(0, refreshRateHz);
        s.windowDpi = std::max(0.0f, dpi);
    });
}

void SystemInfo::SetGraphicsMemorySize(int megabytes) {
    Locked([&](State& s) { s.rendererGraphicsMemory = std::max(0, megabytes); });
}

void SystemInfo::SetProbeRoot(const std::filesystem::path& root) {
    // Moving the monitor out leaves null, so a later read builds one for the new root. `stopped`
    // is destroyed after the lock is released, so joining the thread does not hold up other
    // callers.
    std::unique_ptr<ReachabilityMonitor> stopped = Locked([&](State& s) {
        s.probeRoot = root;
        s.machine.reset();
        return std::move(s.monitor);
    });
}

void SystemInfo::Shutdown() {
    std::unique_ptr<ReachabilityMonitor> stopped = Locked([](State& s) { return std::move(s.monitor); });
}

void SystemInfo::Reset() {
    std::unique_ptr<ReachabilityMonitor> stopped = Locked([](State& s) {
        s.probeRoot = "/";
        s.machine.reset();
        s.profile = DeviceProfile{};
        s.windowRefreshRate = 0;
        s.windowDpi = 0.0f;
        s.rendererGraphicsMemory = 0;
        return std::move(s.monitor);
    });
}

}  // namespace engine
