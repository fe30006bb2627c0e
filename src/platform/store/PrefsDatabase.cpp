#include "platform/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {
namespace {

constexpr int kOpenBusyTimeoutMs = 1000;  // start-up only; no frame waits on it
constexpr int kBusyStepMs = 5;            // one sleep of a write waiting for a lock

// Errors that say the file itself is bad (or not ours) rather than the disk or a lock.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:     // our fixed statements only fail this way on a foreign schema
        case SQLITE_SCHEMA:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

PrefsDatabase::OpenResult Failure(sqlite3* db, int rc, std::string_view what) {
    PrefsDatabase::OpenResult result;
    result.status = IsDamage(rc) ? PrefsDatabase::OpenStatus::Damaged : PrefsDatabase::OpenStatus::Unusable;
    result.error = std::string(what);
    if (db) {
        if (sqlite3_errcode(db) != SQLITE_OK) {
            result.error += ": ";
            result.error += sqlite3_errmsg(db);
        }
        sqlite3_close_v2(db);
    }
    return result;
}

// Runs one statement to completion; the first column of the first row goes to `firstRow`.
int Execute(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstRow) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstRow = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A path as the path part of a file: URI (%, ? and # would end or change it).
std::string EscapedUriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// A stored double as a float; a value edited past the float range reads as an infinity
// (converting it as it is would be undefined).
float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot open");
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return Failure(db, SQLITE_READONLY, "the file is read-only");

    // Look before writing anything, so a damaged or foreign file is moved aside as it was found.
    std::string check;
    if ((rc = Execute(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return Failure(db, rc, "cannot read");
    if (check != "ok") {
        OpenResult result = Failure(db, SQLITE_CORRUPT, "");
        result.error = "integrity check failed: " + check;
        return result;
    }
    std::string tables;
    if ((rc = Execute(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables)) != SQLITE_OK) {
        return Failure(db, rc, "cannot read");
    }
    if (tables != "0" && (rc = Execute(db, "SELECT key, kind, value FROM prefs LIMIT 0")) != SQLITE_OK) {
        return Failure(db, rc, "not a settings file");
    }

    // WAL keeps each committed set safe if the process dies the moment it returns;
    // NORMAL sync is enough for that (only a power cut can lose the last commits).
    if ((rc = Execute(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return Failure(db, rc, "cannot write");
    if ((rc = Execute(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Failure(db, rc, "cannot write");
    rc = Execute(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot create the table");

    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(db));
    std::string error;
    if (!database->Prepare(error)) {
        OpenResult result;
        result.status = IsDamage(sqlite3_errcode(db)) ? OpenStatus::Damaged : OpenStatus::Unusable;
        result.error = error;
        return result;
    }
    database->SetWriteWait(0);
    OpenResult result;
    result.status = OpenStatus::Ok;
    result.database = std::move(database);
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenReadOnly(const std::filesystem::path& file) {
    // A WAL file needs its index file beside it, which a read-only folder cannot get; a file
    // the game left closed has no log to read, so it can be read as it stands.
    OpenResult result;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + EscapedUriPath(file) + "?" + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
            rc = Execute(db, "SELECT count(*) FROM sqlite_schema");
        }
        if (rc != SQLITE_OK) {
            result = Failure(db, rc, "cannot read");
            continue;
        }
        std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(db));
        std::string tables;
        Execute(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables);
        if (tables == "0") {
            result.status = OpenStatus::Damaged;
            result.error = "holds no settings table";
            return result;
        }
        if (!database->Prepare(result.error)) {
            result.status = OpenStatus::Damaged;
            return result;
        }
        result.status = OpenStatus::Ok;
        result.database = std::move(database);
        result.error.clear();
        return result;
    }
    return result;
}

void PrefsDatabase::SetWriteWait(int milliseconds) {
    writeWaitMs_ = std::max(0, milliseconds);
    // Our own handler in place of SQLite's timeout, so every wait is counted.
    sqlite3_busy_handler(db_, &PrefsDatabase::OnBusy, this);
}

int PrefsDatabase::OnBusy(void* self, int triesSoFar) {
    auto* database = static_cast<PrefsDatabase*>(self);
    if (static_cast<long long>(triesSoFar) * kBusyStepMs >= database->writeWaitMs_) return 0;
    ++database->lockWaits_;
    sqlite3_sleep(kBusyStepMs);
    return 1;
}

PrefsDatabase::PrefsDatabase(sqlite3* db) : db_(db) {}

PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* statement : {put_, delete_, deleteAll_, selectAll_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

bool PrefsDatabase::Prepare(std::string& error) {
    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {
        {"INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &put_},
        {"DELETE FROM prefs WHERE key = ?1", &delete_},
        {"DELETE FROM prefs", &deleteAll_},
        {"SELECT key, kind, value FROM prefs ORDER BY key", &selectAll_},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool PrefsDatabase::Run(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool PrefsDatabase::LoadAll(std::vector<SettingEntry>& out, std::string& error) {
    out.clear();
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        SettingEntry entry;
        entry.key = ColumnText(selectAll_, 0);
        switch (sqlite3_column_int(selectAll_, 1)) {
            case static_cast<int>(SettingKind::Int):
                entry.value = sqlite3_column_int(selectAll_, 2);
                break;
            case static_cast<int>(SettingKind::Float):
                // SQLite keeps a NaN as NULL.
                entry.value = sqlite3_column_type(selectAll_, 2) == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : ToFloat(sqlite3_column_double(selectAll_, 2));
                break;
            case static_cast<int>(SettingKind::String):
                entry.value = ColumnText(selectAll_, 2);
                break;
            default:
                continue;
        }
        out.push_back(std::move(entry));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(selectAll_);
    return ok;
}

bool PrefsDatabase::Put(const SettingEntry& entry, std::string& error) {
    sqlite3_bind_text(put_, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(entry.Kind()));
    switch (entry.Kind()) {
        case SettingKind::Int:
            sqlite3_bind_int(put_, 3, std::get<int>(entry.value));
            break;
        case SettingKind::Float: {
            const float v = std::get<float>(entry.value);
            if (std::isnan(v)) sqlite3_bind_null(put_, 3);
            else sqlite3_bind_double(put_, 3, v);
            break;
        }
        case SettingKind::String: {
            const std::string& s = std::get<std::string>(entry.value);
            sqlite3_bind_text(put_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            break;
        }
    }
    return Run(put_, error);
}

bool PrefsDatabase::Delete(const std::string& key, std::string& error) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(delete_, error);
}

bool PrefsDatabase::DeleteAll(std::string& error) { return Run(deleteAll_, error); }

}  // namespace engine
