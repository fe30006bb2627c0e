/*
 * Plays the part of a phone's OS for API level and permissions, from one shared State behind a
 * mutex. ApplyProfile and Reset set the level, the permissions and the standing answer.
 * RequestPermission stores that answer as the permission's state, so CheckPermission reports it
 * from then on, and posts the callback to the main-thread queue.
 */
#include "platform/device/OsBridge.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/device/DeviceProfile.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::optional<int> osLevel = OsBridge::kDefaultOsLevel;
    std::map<std::string, std::optional<PermissionState>, std::less<>> permissions;  // absent: denied
    PermissionState answer = PermissionState::Granted;
    std::map<std::string, int, std::less<>> requests;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

std::optional<int> OsBridge::OsLevel() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.osLevel;
}

std::optional<PermissionState> OsBridge::CheckPermission(std::string_view permission) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const auto it = s.permissions.find(permission);
    // An entry that holds nothing is returned as nothing, meaning unreadable; only a missing entry
    // becomes Denied.
    return it == s.permissions.end() ? std::optional(PermissionState::Denied) : it->second;
}

void OsBridge::RequestPermission(std::string_view permission, std::function<void(PermissionState)> onResult) {
    State& s = GetState();
    PermissionState answer;
    {
        // The lock ends before the Application calls below. The mutex is not recursive, so a pause
        // or focus handler calling OsBridge under it would deadlock.
        std::lock_guard lock(s.mutex);
        answer = s.answer;
        s.permissions[std::string(permission)] = answer;
        ++s.requests[std::string(permission)];
    }
    Debug::Log(fmt::format("OS bridge: {} requested, the player answers {}", permission, PermissionStateName(answer)));
    // The system dialog takes the foreground as on a phone: the game is paused until it is answered.
    // It is not the process going to the background.
    Application::SetCoveredInApp(true);
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    // The answer is captured by value, so a profile applied in the meantime does not change it.
    // The game is resumed before onResult runs.
    MainThreadQueue::Post([onResult = std::move(onResult), answer] {
        Application::NotifyPause(false);
        Application::NotifyFocus(true);
        Application::SetCoveredInApp(false);
        if (onResult) onResult(answer);
    });
}

int OsBridge::RequestCount(std::string_view permission) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const auto it = s.requests.find(permission);
    return it == s.requests.end() ? 0 : it->second;
}

bool OsBridge::IsPackageInstalled(std::string_view) { return false; }

void OsBridge::ApplyProfile(const DeviceProfile& profile) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Three cases: null gives nothing, a number such as 33 is used as it is, and a missing key
    // gives the default.
    s.osLevel = profile.osLevelUnreadable ? std::nullopt : std::optional(profile.osLevel.value_or(kDefaultOsLevel));
    // Replaces the whole map, including answers stored by earlier requests. Request counts stay;
    // only Reset clears them.
    s.permissions = profile.permissions;
    s.answer = profile.permissionAnswer.value_or(PermissionState::Granted);
}

void OsBridge::Reset() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.osLevel = kDefaultOsLevel;
    s.permissions.clear();
    s.answer = PermissionState::Granted;
    s.requests.clear();
}

}  // namespace engine
