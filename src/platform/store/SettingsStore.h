#pragma once
// Int, float and string settings by key, kept in memory and written through to prefs.db.
// Every set is its own committed write, so a value survives the process being killed right
// after the call returns. Reads never touch the disk. Thread-safe.
// A write never waits: while another program holds the file's lock, the change stays in
// memory and a background thread writes it as soon as the lock clears; what is still unsaved
// when the store closes is reported then.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/Setting.h"

namespace engine {

class PrefsDatabase;

class SettingsStore {
public:
    static constexpr std::string_view kFileName = "prefs.db";
    static constexpr std::chrono::milliseconds kRetryInterval{250};  // Between tries of an unsaved change
    static constexpr int kCloseWriteWaitMs = 500;  // How long the last try at close waits for a lock (ms)

    // Opens (or creates) <folder>/prefs.db. Never fails: a damaged file is moved aside with one
    // warning and the store starts empty; a read-only file or folder is read and the store
    // runs without saving, with one warning; an unusable folder gives an in-memory store and
    // one error line.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder);
    // A store that keeps nothing after it is destroyed.
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Changes are saved to the file.
    bool IsPersistent() const;
    // The file's settings were read, but it cannot be written: changes last this session only.
    bool IsReadOnly() const { return readOnly_; }
    // Changes not in the file yet (its lock is held elsewhere, or the disk refused them).
    std::size_t UnsavedCount() const;
    // Times a write waited for the file's lock held elsewhere; a set never does (only the last
    // try at close may), so this stays 0 while the game runs.
    std::size_t LockWaits() const;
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

    // Moves on whenever a value of any store changes or is deleted, and whenever PlayerPrefs
    // switches its current store, so code that keeps a value it read knows when to read again.
    static std::uint64_t ChangeSerial() { return changeSerial_.load(std::memory_order_acquire); }

private:
    friend class PlayerPrefs;
    static void NoteChange() { changeSerial_.fetch_add(1, std::memory_order_acq_rel); }
    static inline std::atomic<std::uint64_t> changeSerial_{0};

    SettingsStore(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file,
                  std::vector<SettingEntry> entries);
    static std::unique_ptr<SettingsStore> OpenReadOnly(const std::filesystem::path& file, bool hasFile);
    template <typename T>
    T Get(std::string_view key, T defaultValue) const;
    void Put(std::string_view key, SettingValue value);
    // The following run with mutex_ held.
    // Brings the file's row for `key` in line with memory; false with SQLite's message.
    bool Write(const std::string& key, std::string& error);
    // Writes every unsaved key; true when none is left.
    bool Flush();
    // Logs the first failure of a run of them and has the background thread try again.
    void WriteFailed(const std::string& error);
    void RetryLoop();

    mutable std::mutex mutex_;
    std::map<std::string, SettingValue, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;   // keys whose file row differs from memory
    std::unique_ptr<PrefsDatabase> database_;
    std::filesystem::path file_;
    bool readOnly_ = false;
    bool writesFailing_ = false;                   // logged once per run of failures
    std::string lastError_;                        // why the last write failed
    std::condition_variable wake_;                 // a change to retry, or closing
    bool closing_ = false;
    std::thread retrier_;                          // started at the first failed write
};

}  // namespace engine
