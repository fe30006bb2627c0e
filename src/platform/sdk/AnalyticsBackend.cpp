/*
 * Keeps analytics events in a local store and has an uploader send them on. State() holds
 * settings, store, uploader and consent behind one mutex. Configure opens the store and may start
 * an uploader on it; Shutdown takes both down, uploader first. Events reach the store as JSON text
 * through KeepText, which then wakes the uploader; LogEvent asks Allowed about consent before
 * that. A successful dependency check sets the flag that DefaultInstance insists on.
 */
#include "platform/sdk/AnalyticsBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/AnalyticsEventStore.h"

namespace engine {

namespace {

struct BackendState {
    std::mutex mutex;
    AnalyticsBackendSettings settings;
    std::unique_ptr<AnalyticsEventStore> store;
    // Declared after store so that at process exit it is destroyed first: its thread reads the
    // store through a reference.
    std::unique_ptr<AnalyticsUploader> uploader;
    std::map<ConsentType, ConsentStatus> consent;
    bool crashCollection = false;
    bool available = false;
};

BackendState& State() {
    static BackendState state;
    return state;
}

// The caller holds s.mutex. The store is made on first use; before Configure the dataFolder is
// empty, so an early record lands in a store kept in memory.
AnalyticsEventStore& StoreLocked(BackendState& s) {
    if (!s.store) {
        s.store = s.settings.dataFolder.empty() ? AnalyticsEventStore::InMemory()
                                                : AnalyticsEventStore::Open(s.settings.dataFolder);
    }
    return *s.store;
}

// A type that was never set counts as granted: with only AdStorage denied in the map,
// AnalyticsStorage still answers true.
bool Granted(const BackendState& s, ConsentType type) {
    auto it = s.consent.find(type);
    return it == s.consent.end() || it->second == ConsentStatus::Granted;
}

void KeepText(std::string_view source, std::string_view name, std::string_view params) {
    BackendState& s = State();
    // Held through Wake as well, so Shutdown cannot take the uploader away between the test and
    // the call.
    std::lock_guard lock(s.mutex);
    StoreLocked(s).Append(source, name, params);
    if (s.uploader) s.uploader->Wake();
}

void Keep(std::string_view source, std::string_view name, const nlohmann::ordered_json& params) {
    KeepText(source, name, params.dump());
}

}  // namespace

std::string_view ConsentTypeName(ConsentType type) {
    switch (type) {
        case ConsentType::AdUserData: return "ad_user_data";
        case ConsentType::AnalyticsStorage: return "analytics_storage";
        case ConsentType::AdPersonalization: return "ad_personalization";
        case ConsentType::AdStorage: return "ad_storage";
    }
    return "?";
}

std::string_view ConsentStatusName(ConsentStatus status) { return status == ConsentStatus::Granted ? "granted" : "denied"; }

std::optional<ConsentStatus> ParseConsentStatus(std::string_view text) {
    if (text == "granted") return ConsentStatus::Granted;
    if (text == "denied") return ConsentStatus::Denied;
    return std::nullopt;
}

void AnalyticsBackend::Configure(const AnalyticsBackendSettings& settings) {
    // Comes before the lock because Shutdown locks the same mutex, which one thread cannot take
    // twice.
    Shutdown();
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
    StoreLocked(s);
    // Open falls back to memory when the file cannot be used, so the store itself is asked: events
    // kept in memory are not uploaded even when an address is set.
    if (!settings.upload.url.empty() && s.store->IsPersistent()) {
        s.uploader = std::make_unique<AnalyticsUploader>(*s.store, settings.upload);
        s.uploader->Start();
    }
}

void AnalyticsBackend::Shutdown() {
    BackendState& s = State();
    std::unique_ptr<AnalyticsUploader> uploader;
    {
        // Once the uploader is moved out, KeepText sees null: events can still be stored during
        // the wait below but no longer wake it.
        std::lock_guard lock(s.mutex);
        uploader = std::move(s.uploader);
    }
    // A last chance to send what waits (a quitting game), then the thread is joined outside the
    // lock: it reads the store.
    if (uploader) uploader->Stop(std::chrono::milliseconds(2000));
    // The uploader holds a reference to the store, so it must be gone before the store is reset.
    uploader.reset();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.settings = {};
    s.consent.clear();
    s.crashCollection = false;
    s.available = false;
}

// The lock covers the lookup alone; the reference is good until the next Shutdown or Configure
// destroys the store.
AnalyticsEventStore& AnalyticsBackend::Store() {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    return StoreLocked(s);
}

void AnalyticsBackend::Record(std::string_view source, std::string_view name, std::string_view paramsJson) {
    KeepText(source, name, paramsJson);
}

void AnalyticsBackend::SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    // Types not in the list keep their earlier status, and the stored record names just those
    // given: AdStorage with Denied is written as {"ad_storage":"denied"}.
    for (const auto& [type, status] : consent) {
        s.consent[type] = status;
        record[std::string(ConsentTypeName(type))] = std::string(ConsentStatusName(status));
    }
    StoreLocked(s).RecordConsent(record.dump());
}

SdkTask<DependencyStatus> AnalyticsBackend::CheckAndFixDependenciesAsync() {
    SdkTask<DependencyStatus> task;
    BackendState& s = State();
    AnalyticsBackendSettings::Answer answer;
    {
        // Copied in a scope of its own, since finish may run within this call and lock the mutex
        // again.
        std::lock_guard lock(s.mutex);
        answer = s.settings.dependencies;
    }
    auto finish = [task, answer]() mutable {
        BackendState& state = State();
        switch (answer) {
            case AnalyticsBackendSettings::Answer::AvailableAtOnce:
            case AnalyticsBackendSettings::Answer::AvailableNextFrame: {
                std::lock_guard lock(state.mutex);
                state.available = true;
                task.Complete(DependencyStatus::Available);
                break;
            }
            case AnalyticsBackendSettings::Answer::Unavailable:
                task.Complete(DependencyStatus::UnavailableMissing);
                break;
            case AnalyticsBackendSettings::Answer::Fault:
                task.Fail("the dependency check failed");
                break;
        }
    };
    if (answer == AnalyticsBackendSettings::Answer::AvailableNextFrame) MainThreadQueue::Post(finish);
    else finish();
    return task;
}

void AnalyticsBackend::SetCrashlyticsCollectionEnabled(bool enabled) {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    s.crashCollection = enabled;
}

bool AnalyticsBackend::crashlyticsCollectionEnabled() {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    return s.crashCollection;
}

std::string AnalyticsBackend::DefaultInstance() {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.available) throw std::runtime_error("the analytics back end has not been set up");
    return "[DEFAULT]";
}

// The name is ignored; consent and parameters decide. With AdUserData denied, an event with a
// "value" parameter is dropped while one holding just "level" passes.
bool AnalyticsBackend::Allowed(std::string_view, const std::vector<AnalyticsParameter>& parameters) {
    BackendState& s = State();
    std::lock_guard lock(s.mutex);
    if (!Granted(s, ConsentType::AnalyticsStorage)) return false;
    if (!Granted(s, ConsentType::AdUserData)) {
        for (const AnalyticsParameter& p : parameters) {
            if (p.name == "value" || p.name == "ad_unit_name") return false;  // ad revenue data
        }
    }
    return true;
}

void AnalyticsBackend::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsBackend::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!Allowed(name, parameters)) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        // Text becomes a JSON string, a double a JSON number. A name given twice keeps its first
        // place in the object but takes the last value.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Keep("backend", name, params);
}

void AnalyticsBackend::DeliverToken(std::string token) {
    // The thread is joined in the same statement, so a handler that waits for the calling thread
    // would never return.
    std::thread([token = std::move(token)] { TokenReceived.Invoke(token); }).join();
}

void AnalyticsBackend::DeliverMessage(PushMessage message) {
    std::thread([message = std::move(message)] { MessageReceived.Invoke(message); }).join();
}

EngineAnalytics::Result EngineAnalytics::CustomEvent(std::string_view name,
                                                     const std::vector<std::pair<std::string, std::string>>& data) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Values stay text here: "5" is stored as a string, where LogEvent can store a number.
    for (const auto& [key, value] : data) params[key] = value;
    Keep("engine", name, params);
    return Result::Ok;
}

}  // namespace engine
