/*
 * Runs SettingsStore against real SQLite files in temporary folders. Values written through one
 * store are mostly read back through a second one on the same prefs.db, so that the file is tested
 * and not just memory. Other tests first bring trouble, such as a killed process, a lock held by a
 * raw connection, damaged bytes or an unusable folder, then check which values are still served,
 * what is logged and what the file keeps. A LogCapture counts from its construction on, so its
 * place in a test decides which messages are counted.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/store/PrivateSettingKeys.h"
#include "platform/store/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

std::size_t LinesAt(const LogCapture& capture, LogLevel level) {
    std::size_t n = 0;
    for (const auto& line : capture.Lines()) n += line.level == level;
    return n;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists the damaged files set aside in the folder. SQLite's -wal and -shm companions are left out,
// so that one damaged database counts once even if its companions were moved with it.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.db.corrupt-") && !companion) found.push_back(entry.path());
    }
    return found;
}

// Runs SQL on a file directly, to make files the store did not write.
void RawSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // sqlite3_exec allocates the message on failure and leaves null on success; sqlite3_free
    // accepts both.
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Closes the old store before opening the new one, so the two never hold the file together and
    // the values must come from disk. The caller has to assign the result to store, which is null
    // until then.
    std::unique_ptr<SettingsStore> Reopen() {
        store.reset();
        return SettingsStore::Open(folder.Path());
    }

    TempFolder folder;
    // Declared after folder, so it is destroyed first and closes its file before the folder is
    // removed.
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder.Path());
};

TEST_F(SettingsStoreTest, EachKindReadsBackAndMissingOrMismatchedKeysGiveTheDefault) {
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Cash", 7), 7);
    EXPECT_EQ(store->GetFloat("BestStuntTime", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("Name", "none"), "none");
    EXPECT_FALSE(store->HasKey("Cash"));

    store->SetInt("Cash", 250);
    store->SetFloat("BestStuntTime", 12.25f);
    store->SetString("Name", "rider");
    EXPECT_EQ(store->GetInt("Cash", 7), 250);
    EXPECT_EQ(store->GetFloat("BestStuntTime", 1.5f), 12.25f);
    EXPECT_EQ(store->GetString("Name", "none"), "rider");

    // Reading with the wrong kind behaves as if the key were missing.
    EXPECT_EQ(store->GetInt("BestStuntTime", -1), -1);
    // No conversion between kinds: Cash holds the integer 250, yet reading it as a float gives the
    // default and not 250.0.
    EXPECT_EQ(store->GetFloat("Cash", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("Cash", "x"), "x");
    EXPECT_EQ(store->GetInt("Name", -1), -1);
    EXPECT_TRUE(store->HasKey("BestStuntTime"));

    // Setting another kind replaces the kind, here and on disk.
    store->SetFloat("Cash", 3.5f);
    store = Reopen();
    EXPECT_EQ(store->GetInt("Cash", -1), -1);
    EXPECT_EQ(store->GetFloat("Cash"), 3.5f);
}

TEST_F(SettingsStoreTest, EdgeValuesSurviveReopen) {
    // The explicit length keeps the part behind the zero byte; without it the string would end at
    // "a".
    const std::string withNul("a\0b", 3);
    const std::string longUtf8(5000, 'x');
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("tenth", 0.1f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a bound NaN into NULL, so this value cannot come back by itself as the other
    // floats do.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("utf8", "Über-Straße ✓");
    store->SetString("long", longUtf8);

    store = Reopen();
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // The default is an ordinary number, so a NaN here can only come from the stored entry.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("utf8"), "Über-Straße ✓");
    EXPECT_EQ(store->GetString("long"), longUtf8);

    // A file edited past what a float holds.
    store.reset();
    // 1e300 fits the 8-byte reals SQLite keeps but not a float, whose largest value is about
    // 3.4e38. Reading must give infinity with the right sign.
    RawSql(folder / "prefs.db", "INSERT INTO prefs VALUES ('huge', 1, 1e300), ('-huge', 1, -1e300)");
    store = Reopen();
    EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("-huge"), -std::numeric_limits<float>::infinity());
}

TEST_F(SettingsStoreTest, DeletesAreSaved) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that was never set must do no harm to the others.
    store->DeleteKey("never-set");
    store = Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    // Set right after DeleteAll, so it also checks the order on disk: a clear that landed late
    // would take this key with it.
    store->SetInt("after", 3);
    store = Reopen();
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].key, "after");
}

TEST_F(SettingsStoreTest, AllListsEveryKeyInOrderAndHidesTheDeviceIdentifier) {
    store->SetString("Zed", "z");
    store->SetInt("Cash", 10);
    store->SetFloat("BestStuntTime", 2.5f);
    store->SetString(kDeviceIdentifierKey, "0123456789abcdef0123456789abcdef");
    store = Reopen();

    // The keys were set in another order, so the expected positions show that All sorts by key.
    const std::vector<SettingEntry> all = store->All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "BestStuntTime");
    EXPECT_EQ(all[0].Kind(), SettingKind::Float);
    EXPECT_EQ(all[0].DisplayValue(), "2.5");
    EXPECT_EQ(all[1].key, "Cash");
    EXPECT_EQ(all[1].Kind(), SettingKind::Int);
    EXPECT_EQ(all[1].DisplayValue(), "10");
    EXPECT_EQ(all[2].key, kDeviceIdentifierKey);
    // All still lists the identifier's key, but its display text must not give the value away.
    EXPECT_EQ(all[2].DisplayValue(), "<hidden>");
    EXPECT_EQ(all[3].key, "Zed");
    EXPECT_EQ(all[3].Kind(), SettingKind::String);
    EXPECT_EQ(all[3].DisplayValue(), "\"z\"");
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "%_*?",
        "",
        "new\nline",
    };
    // Each key gets its own number, so two keys confused with each other would show up as a wrong
    // value.
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
    store->DeleteKey("' OR '1'='1");  // must delete nothing
    store = Reopen();

    ASSERT_EQ(store->All().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
}

TEST_F(SettingsStoreTest, SetValuesSurviveTheProcessBeingKilledRightAfter) {
    // An SQLite connection must not be carried across fork, so the parent closes its store first
    // and the child opens its own.
    store.reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto childStore = SettingsStore::Open(folder.Path());
        childStore->SetInt("Cash", 900);
        childStore->SetFloat("BestStuntTime", 4.75f);
        childStore->SetString("Last", "killed");
        // Writes Cash a second time, so the test also shows that the later of two values wins.
        childStore->SetInt("Cash", 901);
        const char done = 1;
        // The byte tells the parent that all sets have returned. _exit leaves without running
        // destructors, so the child never closes its store in an orderly way on this path either.
        if (write(ready[1], &done, 1) != 1) _exit(3);
        pause();  // killed here, with the store still open
        _exit(4);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking for good.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child died from the signal and did not leave through one of its _exit calls.
    ASSERT_TRUE(WIFSIGNALED(status));

    store = SettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("Cash"), 901);
    EXPECT_EQ(store->GetFloat("BestStuntTime"), 4.75f);
    EXPECT_EQ(store->GetString("Last"), "killed");
}

TEST_F(SettingsStoreTest, AFailedWriteIsKeptForTheSessionAndSavedOnceWritingWorksAgain) {
    store->SetInt("before", 1);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

    LogCapture capture;
    store->SetInt("Cash", 50);
    store->DeleteKey("before");
    // Two writes failed, the set and the delete, but a run of failures gives a single error line.
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u);
    // Memory already reflects both changes, although the file has neither.
    EXPECT_EQ(store->GetInt("Cash"), 50);
    EXPECT_FALSE(store->HasKey("before"));

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The lock is gone by now. After this set the file must hold the two changes held back as well
    // as the new one, with no further error logged.
    store->SetInt("after", 2);
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u);

    store = Reopen();
    EXPECT_EQ(store->GetInt("Cash"), 50);
    EXPECT_EQ(store->GetInt("after"), 2);
    EXPECT_FALSE(store->HasKey("before"));
}

TEST_F(SettingsStoreTest, SettingTheSameValueAgainAfterAFailedWriteRetriesIt) {
    store->SetInt("Cash", 10);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Cash", 50);  // fails: the file keeps 10
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    // Memory already holds 50; the set must still reach the file. It is the only write since.
    store->SetInt("Cash", 50);
    store = Reopen();
    EXPECT_EQ(store->GetInt("Cash"), 50);
}

// One way to spoil a file. make gets the path of prefs.db in an empty folder and must leave the
// file closed, because the test reads its bytes next.
struct DamagedCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// Binary files are compared with EXPECT_TRUE so a failure does not print them.

void GarbageBytes(const std::filesystem::path& file) {
    std::string bytes(4096, '\0');
    // A fixed pattern, the same on every run: i = 0 gives 13 and i = 1 gives 7932 % 251 = 151, so
    // the file cannot begin with SQLite's header text.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    WriteFile(file, bytes);
    WriteFile(file.string() + "-wal", "stale log beside the damaged file");
}

// A healthy SQLite database whose prefs table has other columns. It opens without complaint, so
// only a look at the table can show that it is not a settings file.
void ForeignDatabase(const std::filesystem::path& file) {
    RawSql(file, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);");
}

void DamagedPages(const std::filesystem::path& file) {
    {
        // The inner scope closes the store before the bytes are read, so that its contents are in
        // the main file. 400 values of 100 bytes make 40000 bytes, well over the 12288 needed
        // below.
        auto store = SettingsStore::Open(file.parent_path());
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Spoils bytes 4096 to 12287 and leaves the start with SQLite's header intact, so the file
    // still passes for a database until its later pages are read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneWarningAndPlayStartsOnDefaults) {
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    GetParam().make(file);
    // Read before Open, which moves the file away, so that the copy can be compared byte for byte.
    const std::string original = ReadFile(file);

    LogCapture capture;
    auto store = SettingsStore::Open(folder.Path());
    EXPECT_EQ(LinesAt(capture, LogLevel::Warning), 1u);
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 0u);
    EXPECT_TRUE(capture.Contains("moved it to prefs.db.corrupt-"));

    const auto copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == original) << "the moved file must be left as it was found";

    // The replacement is a real file store and not the in-memory fallback, so the value set below
    // has to survive a reopen.
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(store->GetInt("Cash", 5), 5);
    store->SetInt("Cash", 6);
    store.reset();
    // A fresh capture for the second start: the replaced file must open silently, and the copy
    // left beside it must not be reported again.
    LogCapture second;
    store = SettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("Cash"), 6);
    EXPECT_EQ(second.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(DamagedCase{"GarbageBytes", GarbageBytes},
                                           DamagedCase{"ForeignDatabase", ForeignDatabase},
                                           DamagedCase{"DamagedPages", DamagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreFallback, UnwritableFolderGivesAnInMemoryStoreAndOneError) {
    TempFolder folder;
    WriteFile(folder / "file", "not a folder");
    LogCapture capture;
    // The path leads through a regular file, so the folder cannot be created even by root, whom
    // plain permissions would not stop.
    auto store = SettingsStore::Open(folder / "file" / "data");
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Cash", 3);
    EXPECT_EQ(store->GetInt("Cash"), 3);
    // Still the one line from Open: a set on the in-memory store does not log another failure.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(SettingsStoreFallback, FileLockedByAnotherProgramIsLeftAlone) {
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    // The rollback journal matters: there an exclusive lock shuts out readers too, while in WAL
    // mode they could go on. The table has the layout the store reads, with kind 0 for an integer.
    RawSql(file,
           "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
           "INSERT INTO prefs VALUES ('Cash', 0, 42);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture capture;
    auto store = SettingsStore::Open(folder.Path());
    EXPECT_EQ(LinesAt(capture, LogLevel::Error), 1u);
    EXPECT_EQ(LinesAt(capture, LogLevel::Warning), 0u);
    EXPECT_FALSE(store->IsPersistent());
    // Locked is not damaged. Moving the file aside would take it from the program using it, so the
    // store falls back to memory with an error and leaves the file in place.
    EXPECT_TRUE(CorruptCopies(folder.Path()).empty());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    store = SettingsStore::Open(folder.Path());
    // With the lock released the same file opens normally, and 42 shows that its contents were
    // kept.
    EXPECT_EQ(store->GetInt("Cash"), 42);
}

}  // namespace
}  // namespace engine
