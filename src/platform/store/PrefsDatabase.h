#pragma once
// The settings file: one SQLite table of (key, kind, value), every write its own commit.
// Used by SettingsStore only; SQLite stays behind forward declarations.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/Setting.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        Damaged,     // not a database, corrupt, or a database of another shape: move it aside
        Unusable,    // cannot be created, written or locked: leave the file alone
    };
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database;  // set when status is Ok
        OpenStatus status = OpenStatus::Unusable;
        std::string error;                        // SQLite's message otherwise
    };

    // Opens or creates the file, switches it to WAL and checks that it can be read whole.
    // Waits a little for a lock at open; afterwards writes never wait: a locked file fails
    // the write at once, and the caller tries again later.
    static OpenResult Open(const std::filesystem::path& file);
    // Opens an existing file for reading only, for a file or folder the game may not write;
    // Put and Delete then fail.
    static OpenResult OpenReadOnly(const std::filesystem::path& file);
    // Gives a write this long to wait for a lock (ms); 0 by default.
    void SetWriteWait(int milliseconds);
    // Times a write waited (one short sleep each) for a lock held elsewhere; stays 0 while the
    // write wait is 0, however long another program holds the file.
    std::size_t lockWaits() const { return lockWaits_; }

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Every row in key order; rows of an unknown kind are skipped.
    bool LoadAll(std::vector<SettingEntry>& out, std::string& error);
    // Each returns false with SQLite's message when the change was not committed.
    bool Put(const SettingEntry& entry, std::string& error);
    bool Delete(const std::string& key, std::string& error);
    bool DeleteAll(std::string& error);

private:
    explicit PrefsDatabase(sqlite3* db);
    // SQLite's busy handler: sleeps a step and tries again while the write wait allows.
    static int OnBusy(void* self, int triesSoFar);
    bool Prepare(std::string& error);
    bool Run(sqlite3_stmt* statement, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    int writeWaitMs_ = 0;
    std::size_t lockWaits_ = 0;
};

}  // namespace engine
