/*
 * Copies settings from the current GameConfig into the analytics, remote-configuration and ad
 * services, and takes those services down again. The configuration has to be current before
 * StartSdkServices or ConfigureAdProfile is called, because both read it during the call. A later
 * change to it reaches the services only through another call.
 */
#include "platform/app/SdkServices.h"

#include <fmt/format.h>

#include "platform/app/GameConfig.h"
#include "platform/core/Debug.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/RemoteConfigService.h"

namespace engine {

namespace {

// An unknown word is logged and then treated like "available", so a misspelt setting does not stop
// the start-up.
AnalyticsBackendSettings::Answer DependencyAnswer() {
    const std::string answer = GameConfig::GetString("/analytics/dependencies", "available");
    if (answer == "availableNextFrame") return AnalyticsBackendSettings::Answer::AvailableNextFrame;
    if (answer == "unavailable") return AnalyticsBackendSettings::Answer::Unavailable;
    if (answer == "fault") return AnalyticsBackendSettings::Answer::Fault;
    if (answer != "available") Debug::LogWarning(fmt::format("unknown /analytics/dependencies '{}'", answer));
    return AnalyticsBackendSettings::Answer::AvailableAtOnce;
}

}  // namespace

void StartSdkServices(const std::filesystem::path& dataFolder, const std::filesystem::path& configFile) {
    AnalyticsBackendSettings analytics;
    analytics.dataFolder = dataFolder;
    analytics.upload.url = GameConfig::GetString("/analytics/uploadUrl");
    analytics.dependencies = DependencyAnswer();
    AnalyticsBackend::Configure(analytics);

    RemoteConfigSettings remote;
    remote.source = GameConfig::GetString("/remoteConfig/source");
    remote.baseFolder = configFile.parent_path();
    const double timeout = GameConfig::GetNumber("/remoteConfig/timeoutSeconds", 10.0);
    // 2.5 becomes 2500 ms. Zero, a negative number or 120 and above leaves the timeout that
    // RemoteConfigSettings starts with.
    if (timeout > 0.0 && timeout < 120.0) remote.timeout = std::chrono::milliseconds(static_cast<long>(timeout * 1000.0));
    RemoteConfigService::Configure(remote);
}

bool ConfigureAdProfile(std::string& error) {
    MediationAdProfile profile;
    const nlohmann::json& config = GameConfig::Current();
    const auto pointer = nlohmann::json::json_pointer("/ads/profile");
    // `contains` guards `at`, which throws on a missing path. Parsing comes before the reset, so a
    // malformed mediation profile returns with both ad services untouched.
    if (config.contains(pointer) && !ParseMediationAdProfile(config.at(pointer), profile, error)) return false;
    MediationSdk::Reset();
    MediationSdk::SetProfile(profile);
    // The second ad network answers from a profile of the same shape; without one, the defaults.
    MediationAdProfile network;
    const auto networkPointer = nlohmann::json::json_pointer("/ads/networkProfile");
    if (config.contains(networkPointer) && !ParseMediationAdProfile(config.at(networkPointer), network, error)) {
        // Both profiles go through the same parser, so the prefix tells which of them was
        // malformed.
        error = "network " + error;
        return false;
    }
    AdNetworkSdk::Reset();
    AdNetworkSdk::SetProfile(network);
    return true;
}

void StopSdkServices() {
    // Each pair goes down in the reverse of its set-up order: ad network before mediation, remote
    // configuration before analytics.
    AdNetworkSdk::Reset();
    MediationSdk::Reset();
    RemoteConfigService::Shutdown();
    AnalyticsBackend::Shutdown();
    AttributionSdk::Reset();
}

}  // namespace engine
