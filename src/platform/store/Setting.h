#pragma once
// One stored setting: its key, its kind and its value.
#include <string>
#include <variant>

namespace engine {

// Stored as an integer in the settings file, so the numbers must never change.
enum class SettingKind { Int = 0, Float = 1, String = 2 };

using SettingValue = std::variant<int, float, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;

    SettingKind Kind() const { return static_cast<SettingKind>(value.index()); }
    // The value as text for summaries; private values (the device identifier) read "<hidden>".
    std::string DisplayValue() const;
};

std::string_view SettingKindName(SettingKind kind);

}  // namespace engine
