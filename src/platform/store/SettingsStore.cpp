/*
 * Keeps settings in a map and brings the database rows in line with it. Open picks one of three
 * stores: saving to the file, read from a file or folder that cannot be written, or memory alone;
 * a null database_ marks the last two. A change updates values_, puts its key in unsaved_ and
 * calls Flush, which writes each listed key as memory has it at that moment. The first failed
 * write starts a thread that calls Flush again until the set is empty. mutex_ guards the map, the
 * set and the writes, and the destructor stops the thread before its own last try.
 */
#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/QuotedText.h"
#include "platform/store/CorruptFile.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PrefsDatabase.h"

namespace engine {
namespace {

// database is set only when status is Ok; in the other cases error says why.
struct Loaded {
    PrefsDatabase::OpenStatus status = PrefsDatabase::OpenStatus::Unusable;
    std::unique_ptr<PrefsDatabase> database;
    std::vector<SettingEntry> entries;
    std::string error;
};

Loaded OpenAndLoad(const std::filesystem::path& file) {
    PrefsDatabase::OpenResult opened = PrefsDatabase::Open(file);
    Loaded loaded;
    loaded.status = opened.status;
    loaded.error = std::move(opened.error);
    if (opened.status != PrefsDatabase::OpenStatus::Ok) return loaded;
    // A file that opens but cannot be read through counts as damaged too. The database object goes
    // away with `opened` on return, so it is gone before Open moves the file aside.
    if (!opened.database->LoadAll(loaded.entries, loaded.error)) {
        loaded.status = PrefsDatabase::OpenStatus::Damaged;
        return loaded;
    }
    loaded.database = std::move(opened.database);
    return loaded;
}

void NotSaved(const std::filesystem::path& where, std::string_view why) {
    Debug::LogError(fmt::format("Settings store: cannot use {} ({}); settings will not be saved this session",
                                where.string(), why));
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        NotSaved(folder, ec.message());
        return InMemory();
    }
    const std::filesystem::path file = folder / kFileName;
    Loaded loaded = OpenAndLoad(file);
    // Read-only is looked into only after a normal open has failed. With no file yet, a read-only
    // folder still gives a read-only store, holding the defaults.
    if (loaded.status == PrefsDatabase::OpenStatus::Unusable) {
        std::error_code exists;
        const bool hasFile = std::filesystem::exists(file, exists);
        if ((hasFile && DataFolder::IsReadOnly(file)) || DataFolder::IsReadOnly(folder)) return OpenReadOnly(file, hasFile);
    }
    std::string movedNote;
    if (loaded.status == PrefsDatabase::OpenStatus::Damaged) {
        std::string moveError;
        const auto moved = CorruptFile::MoveAside(file, moveError);
        if (!moved) {
            NotSaved(file, fmt::format("{}; could not move it aside: {}", loaded.error, moveError));
            return InMemory();
        }
        movedNote = fmt::format("Settings store: {} could not be read ({}); moved it to {} and started with default settings",
                                file.string(), loaded.error, moved->filename().string());
        // The damaged file has left this path, so the second try starts from a new one.
        loaded = OpenAndLoad(file);
    }
    // Takes both an unusable file from the first try and any failure of the second, so a second
    // damaged result is not moved aside again.
    if (loaded.status != PrefsDatabase::OpenStatus::Ok) {
        NotSaved(file, movedNote.empty() ? loaded.error : fmt::format("{}; then {}", movedNote, loaded.error));
        return InMemory();
    }
    // Held back until the second open has worked. Had it failed, the note would be part of the
    // error above, so either way one line is logged.
    if (!movedNote.empty()) Debug::LogWarning(movedNote);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(loaded.database), file, std::move(loaded.entries)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenReadOnly(const std::filesystem::path& file, bool hasFile) {
    std::vector<SettingEntry> entries;
    std::string error;
    if (hasFile) {
        PrefsDatabase::OpenResult opened = PrefsDatabase::OpenReadOnly(file);
        if (opened.status != PrefsDatabase::OpenStatus::Ok || !opened.database->LoadAll(entries, error)) {
            // opened.error is empty when the open worked and LoadAll failed; the reason is then in
            // error.
            NotSaved(file, opened.error.empty() ? error : opened.error);
            return InMemory();
        }
    }
    const bool folderReadOnly = DataFolder::IsReadOnly(file.parent_path());
    Debug::LogWarning(fmt::format("{} {} is read-only: playing with {} settings, but {}",
                                  folderReadOnly ? "Data folder" : "Settings file",
                                  (folderReadOnly ? file.parent_path() : file).string(),
                                  hasFile ? "the saved" : "the default",
                                  folderReadOnly ? "nothing will be saved" : "changes will not be saved"));
    // The null database is what turns saving off: Put, DeleteKey and DeleteAll test it before they
    // write. The file path is kept so that File() still names it.
    std::unique_ptr<SettingsStore> store(new SettingsStore(nullptr, file, std::move(entries)));
    store->readOnly_ = true;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, {}, {}));
}

SettingsStore::SettingsStore(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file,
                             std::vector<SettingEntry> entries)
    : database_(std::move(database)), file_(std::move(file)) {
    // emplace keeps the first entry if a key comes twice.
    for (SettingEntry& entry : entries) values_.emplace(std::move(entry.key), std::move(entry.value));
}

// Stops the retry thread, then writes what is left. closing_ is set under the mutex so the thread
// cannot miss it between its check and its wait. The lock is let go for the join, as RetryLoop
// needs it to wake and leave; holding it would deadlock.
SettingsStore::~SettingsStore() {
    std::unique_lock lock(mutex_);
    closing_ = true;
    lock.unlock();
    wake_.notify_all();
    if (retrier_.joinable()) retrier_.join();
    lock.lock();
    if (!database_ || unsaved_.empty()) return;
    // One last try, allowed to wait a moment: the game is closing, no frame waits on it.
    database_->SetWriteWait(kCloseWriteWaitMs);
    if (Flush()) return;
    std::string names;
    // Flush took out the keys it managed to write, so what remains is the failed key and those
    // after it.
    for (const std::string& key : unsaved_) names += (names.empty() ? "" : ", ") + Quoted(key, 40);
    Debug::LogError(fmt::format("Settings store: {} changed setting(s) could not be saved to {} ({}) and are lost: {}",
                                unsaved_.size(), file_.string(), lastError_, OneLine(names, 300)));
}

bool SettingsStore::IsPersistent() const { return database_ != nullptr; }

std::size_t SettingsStore::LockWaits() const {
    std::lock_guard lock(mutex_);
    return database_ ? database_->lockWaits() : 0;
}

std::size_t SettingsStore::UnsavedCount() const {
    std::lock_guard lock(mutex_);
    return unsaved_.size();
}

template <typename T>
T SettingsStore::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null for another kind, and nothing is converted: a key set with SetInt to 3 and
    // read with GetFloat returns the default, not 3.0.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void SettingsStore::Put(std::string_view key, SettingValue value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Equality covers the kind as well as the value, so int 1 over float 1.0 is a change and is
    // written.
    if (it != values_.end() && it->second == value) return;  // unchanged (and saved, or waiting to be)
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    // The serial moves on while mutex_ is held: a reader that sees the new serial waits in Get
    // until the new value is in place.
    NoteChange();
    if (!database_) return;
    // Marked before the write, since Flush works from the set alone. This also retries keys left
    // from earlier failures.
    unsaved_.insert(it->first);
    Flush();
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // The key is copied before the erase, which destroys it->first. The erase must come before
    // Flush, because Write deletes the row only when the key is absent from values_.
    if (database_) unsaved_.insert(it->first);
    values_.erase(it);
    NoteChange();
    if (database_) Flush();
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (database_) {
        std::string error;
        if (database_->DeleteAll(error)) {
            unsaved_.clear();
        } else {
            // The rows are still in the file, so each key is listed before the map is cleared;
            // later tries then delete them one by one. Keys already listed stay.
            for (const auto& entry : values_) unsaved_.insert(entry.first);
            WriteFailed(error);
        }
    }
    values_.clear();
    NoteChange();
}

std::vector<SettingEntry> SettingsStore::All() const {
    std::lock_guard lock(mutex_);
    std::vector<SettingEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

// Looks at memory now, not at the change that listed the key. A key set to 5, then 7, then deleted
// while the file was locked costs one Delete.
bool SettingsStore::Write(const std::string& key, std::string& error) {
    const auto it = values_.find(key);
    return it != values_.end() ? database_->Put({key, it->second}, error) : database_->Delete(key, error);
}

// Stops at the first failure, but each written key has already left the set. With a, b and c
// unsaved and b failing, a is done and b and c wait for the next try.
bool SettingsStore::Flush() {
    std::string error;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (!Write(*it, error)) {
            WriteFailed(error);
            return false;
        }
        it = unsaved_.erase(it);
    }
    if (writesFailing_) {
        writesFailing_ = false;
        Debug::Log(fmt::format("Settings store: {} can be written again; every change is saved", file_.string()));
    }
    return true;
}

void SettingsStore::WriteFailed(const std::string& error) {
    lastError_ = error;
    if (!writesFailing_) {
        Debug::LogError(fmt::format("Settings store: cannot write {} ({}); changes are kept and saved once it can be written",
                                    file_.string(), error));
    }
    writesFailing_ = true;
    // The destructor has joined the thread by its last Flush; starting another here would leave a
    // running thread in a destroyed store.
    if (closing_) return;
    // Started once and then kept for the life of the store. The caller holds mutex_, so the new
    // thread blocks until the caller is done.
    if (!retrier_.joinable()) retrier_ = std::thread([this] { RetryLoop(); });
    wake_.notify_one();
}

void SettingsStore::RetryLoop() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
        if (unsaved_.empty()) {
            // With nothing to write the thread sleeps without a timeout until a failed write or
            // closing wakes it. Both waits release mutex_, so reads and sets go on meanwhile.
            wake_.wait(lock, [this] { return closing_ || !unsaved_.empty(); });
            continue;
        }
        // The condition is closing_ alone, so the notify of another failed write does not cut the
        // interval short.
        if (wake_.wait_for(lock, kRetryInterval, [this] { return closing_; })) break;
        Flush();
    }
}

}  // namespace engine
