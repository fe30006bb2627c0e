/*
 * Stores events and consent records in SQLite, in a file or in memory behind the same queries.
 * Open tries the file, moves a damaged one aside and tries again, and otherwise falls back to
 * InMemory, so the caller gets a store either way. Events are appended with a fresh id, read back
 * oldest first, and stay until Remove is given their row numbers. The methods that run queries
 * hold mutex_ throughout, as they share one connection.
 */
#include "platform/sdk/AnalyticsEventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <random>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/store/CorruptFile.h"
#include "platform/store/DataFolder.h"

namespace engine {

namespace {

// AUTOINCREMENT does not hand out a deleted row number again, so a Remove for an uploaded batch
// cannot hit an event appended later. IF NOT EXISTS lets the same text run on each open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " row INTEGER PRIMARY KEY AUTOINCREMENT,"
    " eventId TEXT NOT NULL UNIQUE,"
    " source TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " time REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS consent ("
    " row INTEGER PRIMARY KEY AUTOINCREMENT,"
    " consent TEXT NOT NULL,"
    " time REAL NOT NULL);";

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string NewEventId() {
    // The generator is shared by all stores, so each store's own mutex_ would not protect it.
    // Padding keeps an id at 32 hex digits: a value of 255 is written as 00000000000000ff.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    return fmt::format("{:016x}{:016x}", random(), random());
}

// A NULL column gives an empty string. The text is copied because SQLite's pointer is good only
// until the next step or finalize.
std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
                : std::string();
}

// Opens the file and makes sure it is an event log we can use; null with `damaged` set when
// the file itself is bad rather than the folder.
sqlite3* OpenFile(const std::filesystem::path& file, bool& damaged, std::string& error) {
    damaged = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which carries the error text and has to be
        // closed. damaged stays false, so Open leaves the file where it is.
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);
    char* message = nullptr;
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    // Opening does not read the content, so a file that is no database first shows up here.
    int rc = sqlite3_exec(db, setup, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    // CREATE TABLE IF NOT EXISTS passes over an events table with other columns. This query reads
    // no rows but fails with SQLITE_ERROR when a column is missing, which marks the file as
    // damaged.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT row, eventId, source, name, params, time FROM events LIMIT 0",
                                           nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The low byte is the primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11,
        // SQLITE_CORRUPT. Codes such as busy or read-only leave damaged false.
        const int primary = rc & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
        error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::Open(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool damaged = false;
    std::string error;
    sqlite3* db = OpenFile(file, damaged, error);
    if (!db && damaged) {
        std::string moveError;
        if (auto moved = CorruptFile::MoveAside(file, moveError)) {
            Debug::LogWarning(fmt::format("analytics.db was damaged ({}); moved to {}, starting a new one", error,
                                          moved->filename().string()));
            // Overwrites error and damaged, so the messages below report this second attempt.
            db = OpenFile(file, damaged, error);
        } else {
            error += "; " + moveError;
        }
    }
    if (db) return std::unique_ptr<AnalyticsEventStore>(new AnalyticsEventStore(db, true));
    // The settings store has already told the player that a read-only folder saves nothing.
    if (DataFolder::IsReadOnly(folder)) {
        Debug::Log("analytics.db: the data folder is read-only; events are kept in memory this run");
        return InMemory();
    }
    Debug::LogError(fmt::format("analytics.db cannot be used ({}); events are kept in memory this run", error));
    return InMemory();
}

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::InMemory() {
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(memory, kSchema, nullptr, nullptr, nullptr);
    // The false makes AnalyticsBackend::Configure start no uploader for this store.
    return std::unique_ptr<AnalyticsEventStore>(new AnalyticsEventStore(memory, false));
}

AnalyticsEventStore::AnalyticsEventStore(sqlite3* db, bool persistent) : db_(db), persistent_(persistent) {}

AnalyticsEventStore::~AnalyticsEventStore() { sqlite3_close_v2(db_); }

bool AnalyticsEventStore::Append(std::string_view source, std::string_view name, std::string_view params) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "INSERT INTO events (eventId, source, name, params, time) VALUES (?1, ?2, ?3, ?4, ?5)",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const std::string id = NewEventId();
        sqlite3_bind_text(s, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        // The views need not end in a zero byte, so lengths are passed. A view with a null data
        // pointer binds NULL, which the NOT NULL columns refuse.
        sqlite3_bind_text(s, 2, source.data(), static_cast<int>(source.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 5, Now());
        rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    // An INSERT that worked ends in SQLITE_DONE. A failed prepare leaves its own code in rc and s
    // null, which sqlite3_finalize accepts.
    const bool ok = rc == SQLITE_DONE;
    if (!ok && !appendFailed_) {
        appendFailed_ = true;
        Debug::LogError(fmt::format("analytics.db: an event was not stored ({})", sqlite3_errmsg(db_)));
    }
    return ok;
}

// Adds a row per call rather than replacing the last, so Consents gives the history in order.
void AnalyticsEventStore::RecordConsent(std::string_view consentJson) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO consent (consent, time) VALUES (?1, ?2)", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, consentJson.data(), static_cast<int>(consentJson.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 2, Now());
        sqlite3_step(s);
    }
    sqlite3_finalize(s);
}

std::vector<StoredEvent> AnalyticsEventStore::Oldest(std::size_t limit) const {
    std::lock_guard lock(mutex_);
    std::vector<StoredEvent> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT row, eventId, source, name, params, time FROM events ORDER BY row LIMIT ?1", -1,
                           &s, nullptr) == SQLITE_OK) {
        // A limit of 0 gives an empty list; SIZE_MAX turns into -1 here, which SQLite takes as no
        // limit.
        sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(limit));
        while (sqlite3_step(s) == SQLITE_ROW) {
            out.push_back({sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2), Column(s, 3), Column(s, 4),
                           sqlite3_column_double(s, 5)});
        }
    }
    sqlite3_finalize(s);
    return out;
}

// One transaction makes the batch a single commit. mutex_ is held across it, so an Append on the
// same connection cannot fall inside. Row numbers that no longer exist delete nothing.
void AnalyticsEventStore::Remove(const std::vector<std::int64_t>& rows) {
    std::lock_guard lock(mutex_);
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE row = ?1", -1, &s, nullptr) == SQLITE_OK) {
        for (std::int64_t row : rows) {
            sqlite3_bind_int64(s, 1, row);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

// The result is also 0 when the query cannot be run.
std::size_t AnalyticsEventStore::Count() const {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    std::size_t n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        n = static_cast<std::size_t>(sqlite3_column_int64(s, 0));
    }
    sqlite3_finalize(s);
    return n;
}

std::vector<std::string> AnalyticsEventStore::Consents() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT consent FROM consent ORDER BY row", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) out.push_back(Column(s, 0));
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace engine
