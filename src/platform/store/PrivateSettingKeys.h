#pragma once
// Keys whose values must never appear in a log line or a printed summary.
#include <string>
#include <string_view>

namespace engine {

// Where the device identifier is kept.
inline constexpr std::string_view kDeviceIdentifierKey = "DeviceUniqueIdentifier";

class PrivateSettingKeys {
public:
    // kDeviceIdentifierKey is private from the start; other modules add theirs (push tokens).
    static void Add(std::string key);
    static bool Contains(std::string_view key);
};

}  // namespace engine
