#pragma once
// Stand-in for the phone OS's static calls: the OS API level, runtime permissions and installed
// apps. The device profile sets what it answers; by default it acts as a current phone on which
// no permission has been granted yet and the player allows what is asked. Thread-safe.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/device/PermissionState.h"

namespace engine {

struct DeviceProfile;

class OsBridge {
public:
    static constexpr int kDefaultOsLevel = 33;
    static constexpr std::string_view kPostNotifications = "android.permission.POST_NOTIFICATIONS";

    // Nothing when the level cannot be read (a profile's "osLevel": null).
    static std::optional<int> OsLevel();
    // Nothing when the state cannot be read.
    static std::optional<PermissionState> CheckPermission(std::string_view permission);
    // Shows the system's permission dialog. The player's answer becomes the permission's state
    // and reaches `onResult` on the main loop, a frame later, as a phone's dialog would.
    static void RequestPermission(std::string_view permission, std::function<void(PermissionState)> onResult = {});
    // How many times RequestPermission was called for `permission`.
    static int RequestCount(std::string_view permission);
    // No other app is ever installed on the desktop.
    static bool IsPackageInstalled(std::string_view package);

    static void ApplyProfile(const DeviceProfile& profile);
    // Back to the defaults, with no requests counted.
    static void Reset();
};

}  // namespace engine
