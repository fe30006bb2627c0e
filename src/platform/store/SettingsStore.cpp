#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/core/Debug.h"
#include "platform/store/CorruptFile.h"
#include "platform/store/PrefsDatabase.h"

namespace engine {
namespace {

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
        loaded = OpenAndLoad(file);
    }
    if (loaded.status != PrefsDatabase::OpenStatus::Ok) {
        NotSaved(file, movedNote.empty() ? loaded.error : fmt::format("{}; then {}", movedNote, loaded.error));
        return InMemory();
    }
    if (!movedNote.empty()) Debug::LogWarning(movedNote);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(loaded.database), file, std::move(loaded.entries)));
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, {}, {}));
}

SettingsStore::SettingsStore(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file,
                             std::vector<SettingEntry> entries)
    : database_(std::move(database)), file_(std::move(file)) {
    for (SettingEntry& entry : entries) values_.emplace(std::move(entry.key), std::move(entry.value));
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::IsPersistent() const { return database_ != nullptr; }

template <typename T>
T SettingsStore::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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
    if (it != values_.end() && it->second == value && !unsaved_.contains(key)) return;  // already on disk
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    if (database_) Save(it->first);
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    const std::string name = it->first;
    values_.erase(it);
    if (database_) Save(name);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (database_) {
        std::string error;
        const bool ok = database_->DeleteAll(error);
        if (ok) unsaved_.clear();
        else for (const auto& entry : values_) unsaved_.insert(entry.first);
        values_.clear();
        NoteWrite(ok, error);
        return;
    }
    values_.clear();
}

std::vector<SettingEntry> SettingsStore::All() const {
    std::lock_guard lock(mutex_);
    std::vector<SettingEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

bool SettingsStore::Save(const std::string& key) {
    std::string error;
    const auto it = values_.find(key);
    const bool ok = it != values_.end() ? database_->Put({key, it->second}, error) : database_->Delete(key, error);
    if (ok) unsaved_.erase(key);
    else unsaved_.insert(key);
    NoteWrite(ok, error);
    return ok;
}

void SettingsStore::NoteWrite(bool ok, const std::string& error) {
    if (!ok) {
        if (!writesFailing_) {
            Debug::LogError(fmt::format("Settings store: cannot write {} ({}); changes are kept for this session only",
                                        file_.string(), error));
        }
        writesFailing_ = true;
        return;
    }
    if (!writesFailing_) return;
    writesFailing_ = false;
    // The file works again: bring along what failed before.
    const std::vector<std::string> pending(unsaved_.begin(), unsaved_.end());
    for (const std::string& name : pending) {
        if (!Save(name)) break;
    }
}

}  // namespace engine
