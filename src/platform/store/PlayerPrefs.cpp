/*
 * Forwards each settings call to one shared current store, which Open and Close swap under a
 * mutex. Current creates an in-memory store when there is none, so the forwarders never meet a
 * null pointer.
 */
#include "platform/store/PlayerPrefs.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex currentMutex;
std::shared_ptr<SettingsStore> current;

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& folder) {
    // Opened before taking the lock, so other threads keep using the old store during the disk
    // work.
    std::shared_ptr<SettingsStore> store = SettingsStore::Open(folder);
    // Must be read before the move below empties `store`.
    const bool persistent = store->IsPersistent();
    std::shared_ptr<SettingsStore> previous;
    {
        std::lock_guard lock(currentMutex);
        previous = std::exchange(current, std::move(store));
        SettingsStore::NoteChange();
    }
    return persistent;  // `previous` closes its file outside the lock
}

void PlayerPrefs::Close() {
    // Declared before the lock so that it is destroyed after the unlock; swapping these two lines
    // would release the store with the mutex held.
    std::shared_ptr<SettingsStore> previous;
    std::lock_guard lock(currentMutex);
    previous = std::move(current);
    SettingsStore::NoteChange();
}

std::shared_ptr<SettingsStore> PlayerPrefs::Current() {
    std::lock_guard lock(currentMutex);
    if (!current) current = SettingsStore::InMemory();
    return current;
}

// The returned shared_ptr lives until the end of the statement, so a Close on another thread
// cannot destroy the store in mid-call.
void PlayerPrefs::SetInt(std::string_view key, int value) { Current()->SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Current()->SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current()->SetString(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Current()->GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current()->GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Current()->HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Current()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current()->DeleteAll(); }
std::vector<SettingEntry> PlayerPrefs::All() { return Current()->All(); }

}  // namespace engine
