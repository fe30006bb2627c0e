#pragma once
// A random identifier made on the first start and kept in the settings store, so it is stable
// for the installation and tells nothing about the machine. Never log it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class DeviceIdentifier {
public:
    static constexpr std::size_t kLength = 32;  // lowercase hex characters (128 bits)

    static std::string Make();
    static bool IsWellFormed(std::string_view id);
    // The stored identifier, made and stored first if missing or not well formed.
    static std::string GetOrCreate(SettingsStore& store);
};

}  // namespace engine
