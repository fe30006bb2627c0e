// The settings file as other programs and the file system leave it: a write lock held by a
// second process, and a read-only folder or file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/store/PrefsDatabase.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

std::size_t LinesAt(const LogCapture& capture, LogLevel level) {
    std::size_t n = 0;
    for (const auto& line : capture.Lines()) n += line.level == level;
    return n;
}

// An integer setting as the file holds it, read past the store; -1 when it has none.
int InFile(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

// A second process that holds the file's write lock until Release.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release_[1]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (write(ready[1], &ok, 1) != 1) _exit(3);
            char go = 0;
            if (read(release_[0], &go, 1) != 1) _exit(4);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char ok = 0;
        holding_ = read(ready[0], &ok, 1) == 1 && ok;
        close(ready[0]);
    }
    ~LockHolder() { Release(); }

    bool holding() const { return holding_; }

    void Release() {
        if (pid_ <= 0) return;
        const char go = 1;
        if (write(release_[1], &go, 1) != 1) kill(pid_, SIGKILL);
        close(release_[1]);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

TEST(SettingsStoreLockTest, AWriteLockHeldElsewhereStallsNoSetAndTheChangeIsSavedOnceItClears) {
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    auto store = SettingsStore::Open(folder.Path());
    store->SetInt("Cash", 10);
    LockHolder holder(file);
    ASSERT_TRUE(holder.holding());

    LogCapture capture;
    // Each set used to wait a full second for the lock; a frame may not wait at all: no set
    // so much as starts a wait.
    for (int cash = 11; cash <= 30; ++cash) store->SetInt("Cash", cash);
    EXPECT_EQ(store->LockWaits(), 0u);
    EXPECT_EQ(store->GetInt("Cash"), 30);
    EXPECT_EQ(store->UnsavedCount(), 1u);
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u) << "one line for the whole run of failures";
    EXPECT_EQ(InFile(file, "Cash"), 10);
    // The count is live: a write given a moment to wait, as the last one at close is, counts.
    auto patient = PrefsDatabase::Open(file);
    ASSERT_TRUE(patient.database) << patient.error;
    patient.database->SetWriteWait(20);
    std::string error;
    EXPECT_FALSE(patient.database->Put({"Cash", 1}, error));
    EXPECT_GT(patient.database->lockWaits(), 0u);
    patient.database.reset();

    // No further set: the store writes the change by itself once the lock is gone.
    holder.Release();
    for (int i = 0; i < 400 && store->UnsavedCount() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(InFile(file, "Cash"), 30);
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u);
}

TEST(SettingsStoreLockTest, AChangeTheLockKeepsOutUntilCloseIsReportedAsNotSaved) {
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    auto store = SettingsStore::Open(folder.Path());
    store->SetInt("Cash", 10);
    LockHolder holder(file);
    ASSERT_TRUE(holder.holding());

    LogCapture capture;
    store->SetInt("Cash", 99);
    store->SetFloat("BestStuntTime", 4.5f);
    store.reset();
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 2u) << "the first failure, then the report at close";
    EXPECT_TRUE(capture.Contains("2 changed setting(s) could not be saved"));
    EXPECT_TRUE(capture.Contains("\"BestStuntTime\", \"Cash\""));

    holder.Release();
    EXPECT_EQ(InFile(file, "Cash"), 10);
}

// What a store opened on a read-only place saw, as the child process that opened it reports.
struct ReadOnlyReport {
    bool readOnly = false;
    bool persistent = true;
    int tutorial = -1;
    int cash = -1;
    int cashAfterSet = -1;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    bool warningIsPlain = false;
};

// Opens the store in a child process that may not write `folder` (or only its file), as a
// user other than root when the tests run as root, who may write anything.
ReadOnlyReport OpenAsAnotherUser(const std::filesystem::path& folder) {
    ReadOnlyReport report;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return report;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        ReadOnlyReport r;
        {
            LogCapture capture;
            auto store = SettingsStore::Open(folder);
            r.readOnly = store->IsReadOnly();
            r.persistent = store->IsPersistent();
            r.tutorial = store->GetInt("IsTutorial", 1);
            r.cash = store->GetInt("Cash");
            store->SetInt("Cash", 5);
            r.cashAfterSet = store->GetInt("Cash");
            store.reset();
            r.warnings = LinesAt(capture, LogLevel::Warning);
            r.errors = LinesAt(capture, LogLevel::Error);
            r.warningIsPlain = capture.Contains("is read-only: playing with the saved settings, but") &&
                               !capture.Contains("not an error") && !capture.Contains("attempt to write");
        }
        if (write(pipeEnds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    if (read(pipeEnds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) report = {};
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return report;
}

class ReadOnlyStoreTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReadOnlyStoreTest, IsReadAndPlayRunsWithoutSavingAfterOnePlainWarning) {
    const bool folderReadOnly = GetParam();
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    {
        auto store = SettingsStore::Open(folder.Path());
        store->SetInt("IsTutorial", 0);
        store->SetInt("Cash", 120);
    }
    // Readable by anyone; written by no one but root, or (file case) the folder's owner.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), folderReadOnly ? 0555 : 0755), 0);
    if (!folderReadOnly && geteuid() == 0) {
        ASSERT_EQ(chown(folder.Path().c_str(), 65534, 65534), 0);
    }

    const ReadOnlyReport r = OpenAsAnotherUser(folder.Path());
    chmod(folder.Path().c_str(), 0700);
    chmod(file.c_str(), 0644);
    EXPECT_TRUE(r.readOnly);
    EXPECT_FALSE(r.persistent);
    EXPECT_EQ(r.tutorial, 0) << "the saved settings are played with, not the defaults";
    EXPECT_EQ(r.cash, 120);
    EXPECT_EQ(r.cashAfterSet, 5) << "changes last the session";
    EXPECT_EQ(r.warnings, 1u);
    EXPECT_EQ(r.errors, 0u);
    EXPECT_TRUE(r.warningIsPlain);
    EXPECT_EQ(InFile(file, "Cash"), 120);
}

INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyStoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Folder" : "File"); });

}  // namespace
}  // namespace engine
