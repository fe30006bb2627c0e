#pragma once
// analytics.db: every analytics event the game gives away, kept until an upload server has
// accepted it. One SQLite file in WAL mode; each append is its own commit, so an event survives
// the process being killed right after the call. Thread-safe (the uploader reads from its own
// thread). SQLite stays behind a forward declaration.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

struct StoredEvent {
    std::int64_t row = 0;   // local row number, for deleting after upload
    std::string eventId;    // unique per event, so a server can drop a repeat after a lost answer
    std::string source;     // "backend", "engine" or "attribution"
    std::string name;
    std::string params;     // JSON object text, keys in the order given
    double time = 0.0;      // seconds since 1970
};

class AnalyticsEventStore {
public:
    static constexpr std::string_view kFileName = "analytics.db";

    // Opens or creates <folder>/analytics.db. A damaged file is moved aside with a warning and
    // a fresh one made; when nothing can be written there, events are kept in memory for the
    // run (one error line).
    static std::unique_ptr<AnalyticsEventStore> Open(const std::filesystem::path& folder);
    // Keeps nothing after it is destroyed.
    static std::unique_ptr<AnalyticsEventStore> InMemory();
    ~AnalyticsEventStore();
    AnalyticsEventStore(const AnalyticsEventStore&) = delete;
    AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

    bool IsPersistent() const { return persistent_; }
    // `params` must be a JSON object text. False (with one error line per run) if not stored.
    bool Append(std::string_view source, std::string_view name, std::string_view params);
    // Records the consent the back end was given (kept apart from events, never uploaded).
    void RecordConsent(std::string_view consentJson);
    // The oldest events first.
    std::vector<StoredEvent> Oldest(std::size_t limit) const;
    // Removes exactly these rows (after the server accepted them).
    void Remove(const std::vector<std::int64_t>& rows);
    std::size_t Count() const;
    std::vector<std::string> Consents() const;

private:
    AnalyticsEventStore(sqlite3* db, bool persistent);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    bool appendFailed_ = false;
};

}  // namespace engine
