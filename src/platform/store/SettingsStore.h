#pragma once
// Int, float and string settings by key, kept in memory and written through to prefs.db.
// Every set is its own committed write, so a value survives the process being killed right
// after the call returns. Reads never touch the disk. Thread-safe.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Setting.h"

namespace engine {

class PrefsDatabase;

class SettingsStore {
public:
    static constexpr std::string_view kFileName = "prefs.db";

    // Opens (or creates) <folder>/prefs.db. Never fails: a damaged file is moved aside with one
    // warning and the store starts empty; an unwritable folder gives an in-memory store and one
    // error line.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder);
    // A store that keeps nothing after it is destroyed.
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool IsPersistent() const;
    // The settings file; empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A key stored with another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every setting in key order (byte order, as SQLite sorts).
    std::vector<SettingEntry> All() const;

private:
    SettingsStore(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file,
                  std::vector<SettingEntry> entries);
    template <typename T>
    T Get(std::string_view key, T defaultValue) const;
    void Put(std::string_view key, SettingValue value);
    // Brings the file in line with memory for `key`; false if SQLite refused.
    bool Save(const std::string& key);
    // Logs the first failure of a run; on the first success after one, retries the unsaved keys.
    void NoteWrite(bool ok, const std::string& error);

    mutable std::mutex mutex_;
    std::map<std::string, SettingValue, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;   // keys whose file row differs from memory
    std::unique_ptr<PrefsDatabase> database_;
    std::filesystem::path file_;
    bool writesFailing_ = false;                   // logged once per run of failures
};

}  // namespace engine
