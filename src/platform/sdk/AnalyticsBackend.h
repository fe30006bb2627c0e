#pragma once
// Stand-in for the phone's analytics back end (consent, dependency check, crash reporting,
// events, push messaging). Every event it is given goes to analytics.db in the data folder and,
// when the configuration names an upload address, on to that server (AnalyticsUploader).
// Consent is honoured: with analytics storage denied nothing is kept; with ad user data denied
// events that carry ad revenue are not kept. Main loop, except the push events (any thread).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Event.h"
#include "platform/sdk/AnalyticsUploader.h"
#include "platform/sdk/SdkTask.h"

namespace engine {

class AnalyticsEventStore;

enum class ConsentType { AdUserData, AnalyticsStorage, AdPersonalization, AdStorage };
enum class ConsentStatus { Granted, Denied };
std::string_view ConsentTypeName(ConsentType type);
std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(std::string_view text);

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

// One event parameter: text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

struct PushNotification {
    std::string title;
    std::string body;
};
struct PushMessage {
    std::optional<PushNotification> notification;
    std::vector<std::pair<std::string, std::string>> data;  // in the order the message holds them
};

struct AnalyticsBackendSettings {
    // Where analytics.db lives; empty keeps events in memory (tests, no data folder).
    std::filesystem::path dataFolder;
    AnalyticsUploadSettings upload;  // upload.url empty: nothing is ever sent
    // How the dependency check answers: at once, on the next frame, or not at all (a fault).
    enum class Answer { AvailableAtOnce, AvailableNextFrame, Unavailable, Fault } dependencies = Answer::AvailableAtOnce;
};

class AnalyticsBackend {
public:
    // Opens the event store and starts the uploader; replaces an earlier configuration.
    static void Configure(const AnalyticsBackendSettings& settings);
    // Stops the uploader and closes the store (the next use starts an in-memory one).
    static void Shutdown();
    // For reading (tests, tools) on the main loop; writers use Record, which is safe from any thread.
    static AnalyticsEventStore& Store();
    // Keeps one record of a stand-in ("attribution", "review") as it is, consent aside.
    static void Record(std::string_view source, std::string_view name, std::string_view paramsJson);

    static void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent);
    static SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
    static void SetCrashlyticsCollectionEnabled(bool enabled);
    static bool crashlyticsCollectionEnabled();
    // The default app's name; throws while the dependencies have not been found available.
    static std::string DefaultInstance();

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    // Push messaging. Raised on the messaging service's own thread.
    static inline StaticEvent<const std::string&> TokenReceived;
    static inline StaticEvent<const PushMessage&> MessageReceived;
    // Stand-in for the service: raises the event from a thread of its own and waits for it.
    static void DeliverToken(std::string token);
    static void DeliverMessage(PushMessage message);

private:
    static bool Allowed(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
};

// Stand-in for the engine's own analytics service: custom events with a dictionary.
class EngineAnalytics {
public:
    enum class Result { Ok, NotInitialized };
    static Result CustomEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& data);
};

}  // namespace engine
