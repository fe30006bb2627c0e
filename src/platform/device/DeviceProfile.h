#pragma once
// A JSON file of device facts that replace what the machine reports, so the desktop can act as
// a given phone, e.g. {"systemMemorySize": 2048, "processorCount": 4, "refreshRate": 90,
// "deviceModel": "OPPO CPH1853", "operatingSystem": "Android OS 11 / API-30", "osLevel": 33,
// "internetReachability": "NotReachable", "batteryLevel": 0.1}.
// Keys: systemMemorySize, graphicsMemorySize (MB), processorCount, refreshRate (Hz), dpi,
// batteryLevel (0..1, or -1 for none), operatingSystem, deviceModel, deviceUniqueIdentifier,
// applicationVersion, internetReachability (enumerator name or 0..2), osLevel (API level, or
// null when the OS bridge cannot read it), permissions ({"name": "granted" | "denied" |
// "unreadable"}), permissionAnswer ("granted" | "denied": what the player answers a request).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/NetworkReachability.h"
#include "platform/device/PermissionState.h"

namespace engine {

struct DeviceProfile {
    std::optional<int> systemMemorySize;             // Installed memory (MB)
    std::optional<int> graphicsMemorySize;           // Video memory (MB)
    std::optional<int> processorCount;               // Logical processors
    std::optional<int> refreshRate;                  // Display refresh rate (Hz)
    std::optional<float> dpi;                        // Display density (dots per inch)
    std::optional<float> batteryLevel;               // Charge 0..1; -1 = no battery
    std::optional<std::string> operatingSystem;      // As SystemInfo::operatingSystem
    std::optional<std::string> deviceModel;          // As SystemInfo::deviceModel
    std::optional<std::string> deviceUniqueIdentifier;
    std::optional<std::string> applicationVersion;
    std::optional<NetworkReachability> internetReachability;
    std::optional<int> osLevel;                      // OS API level
    bool osLevelUnreadable = false;                  // "osLevel": null
    std::map<std::string, std::optional<PermissionState>, std::less<>> permissions;  // nothing = unreadable
    std::optional<PermissionState> permissionAnswer;  // The player's answer to every request

    // Both return false with a message naming the file and the fault; they never throw.
    static bool LoadFile(const std::filesystem::path& file, DeviceProfile& out, std::string& error);
    static bool Parse(std::string_view json, DeviceProfile& out, std::string& error);
};

// Hands the profile to SystemInfo and OsBridge (replacing any earlier one).
void ApplyDeviceProfile(const DeviceProfile& profile);

}  // namespace engine
