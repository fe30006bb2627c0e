#pragma once
// The game's settings calls, over the current SettingsStore. Until Open is called (and after
// Close) a fresh in-memory store serves, so game code can be tested without any file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Opens <folder>/prefs.db as the current store (see SettingsStore::Open for the fallbacks).
    // Returns whether the settings will be saved to disk.
    static bool Open(const std::filesystem::path& folder);
    // Drops the current store; the next call gets a fresh, empty in-memory one.
    static void Close();
    // The store in use, for code that wants to hold it across calls.
    static std::shared_ptr<SettingsStore> Current();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::vector<SettingEntry> All();
    // Every set is already on disk; kept for callers that save explicitly.
    static void Save() {}
};

}  // namespace engine
