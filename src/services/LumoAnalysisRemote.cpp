// The remote-configuration half of LumoAnalysisManager: the two device-settings records, the
// fetch, activation, the copy into the records and the holder's read.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "services/DeviceSettingsLink.h"
#include "services/LumoAnalysisManager.h"
#include "services/LumoRemoteConfig.h"
#include "services/RichText.h"

namespace services {

namespace {

std::int32_t TruncatedInt(const engine::RemoteConfigValue& value) {
    const double t = std::trunc(value.DoubleValue());
    if (t < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        t > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        throw std::invalid_argument("a number outside the 32-bit range");
    }
    return static_cast<std::int32_t>(t);
}

}  // namespace

// Builds a JSON record around a local default and ties its onFetched event to one of this
// manager's methods. Only a record with non-empty JSON enters remote_Data, the list a fetch copies
// into. With an empty default the record is still returned, but a fetch passes it by.
std::shared_ptr<FirebaseRemoteData> LumoAnalysisManager::RegisterJsonRecord(
    const char* name, std::string json, void (LumoAnalysisManager::*listener)(FirebaseRemoteData&),
    const char* failedLine, const char* loggedLine) {
    auto record = std::make_shared<FirebaseRemoteData>();
    record->type = FirebaseRemoteData::DataType::JSON;
    record->name = name;
    record->DefaultValue_Json = std::move(json);
    record->onFetched.RemoveAllListeners();
    // The lambda holds a raw this, so the record's event must not be invoked once the manager is
    // gone.
    record->onFetched.AddListener([this, listener](FirebaseRemoteData& data) { (this->*listener)(data); });
    if (record->DefaultValue_Json.empty()) {
        engine::Debug::LogError(failedLine);
    } else {
        remote_Data.push_back(record);
        // loggedLine is known only at run time, so fmt cannot check it while compiling. Braces
        // inside the JSON do no harm, because the JSON is an argument and not the format.
        engine::Debug::Log(fmt::format(fmt::runtime(loggedLine), record->DefaultValue_Json));
    }
    return record;
}

void LumoAnalysisManager::SetupPluginRemoteData() {
    const DeviceSettingsLink* settings = GetComponent<DeviceSettingsLink>();
    // Without the link or its ads settings nothing is registered, and both record pointers keep
    // their initial null.
    if (!settings || !settings->HasAdsSettings()) return;
    remote_adsSettings = RegisterJsonRecord("Device_Settings", settings->DeviceSettingsJson(),
                                            &LumoAnalysisManager::OnFetchAdsSettings, "Json Devices Formatting Failed",
                                            "Defaul Device Json Settings {}");
    remote_LowEndDevices = RegisterJsonRecord("LowEndDevices", settings->LowEndDevicesJson(),
                                              &LumoAnalysisManager::OnFetchLowEndDevicesSettings,
                                              "Json Low End Formatting Failed", "Defaul Low End Json Settings {}");
}

void LumoAnalysisManager::FetchFireBase() {
    try {
        // The try covers only starting the fetch; a failure inside the running task shows up
        // later, in FetchComplete.
        StartCoroutine(FetchDataAsync(engine::RemoteConfigService::FetchAsync(std::chrono::seconds(0))));
    } catch (const std::exception& e) {
        engine::Debug::Log(e.what());
    }
}

// The task is taken by value so that it lives in the coroutine frame; a reference to the temporary
// made in FetchFireBase would dangle after the first suspension.
engine::Routine LumoAnalysisManager::FetchDataAsync(engine::SdkTask<engine::FetchOutcome> fetchTask) {
    co_await fetchTask.operation();
    FetchComplete(fetchTask);
}

void LumoAnalysisManager::FetchComplete(const engine::SdkTask<engine::FetchOutcome>& fetchTask) {
    try {
        // These branches only log. What happens next depends on the service's lastFetchStatus
        // below, not on how this task ended.
        if (fetchTask.IsCanceled()) {
            engine::Debug::Log("Fetch canceled.");
        } else if (fetchTask.IsFaulted()) {
            engine::Debug::Log("Fetch encountered an error.");
            engine::Debug::LogWarning(
                fmt::format("remote configuration not fetched ({}); values stay as they are", fetchTask.error()));
        } else {
            engine::Debug::Log("Fetch completed successfully!");
        }
        const engine::ConfigInfo info = engine::RemoteConfigService::Info();
        switch (info.lastFetchStatus) {
            case engine::LastFetchStatus::Success:
                // The event is left to ActivateAndCopy, which raises it after the new values are
                // in place.
                StartCoroutine(ActivateAndCopy());
                break;
            case engine::LastFetchStatus::Failure:
                engine::Debug::Log(Colorize("Firebase Local Json Activated", "Red", true));
                // Raised on failure too, so listeners waiting for the configuration can go on with
                // the values already held.
                OnRemoteConfigInitialized.Invoke();
                if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
                    engine::Debug::Log("Fetch throttled until " + engine::FormatTime(info.throttledEndTime));
                } else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error) {
                    engine::Debug::Log("Fetch failed for unknown reason");
                }
                break;
            case engine::LastFetchStatus::Pending:
                // This path copies nothing and raises no event.
                engine::Debug::Log("Latest Fetch call still pending.");
                break;
        }
    } catch (const std::exception& e) {
        engine::Debug::Log(e.what());
    }
}

engine::Routine LumoAnalysisManager::ActivateAndCopy() {
    engine::SdkTask<bool> activation = engine::RemoteConfigService::ActivateAsync();
    // Fetched values become readable only once activated, so the copying below has to wait for
    // this.
    co_await activation.operation();
    engine::Debug::Log(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                   engine::FormatTime(engine::RemoteConfigService::Info().fetchTime)));
    // Records come first, then the LumoRemoteConfig fields, then the event, so its listeners find
    // both updated. A standard exception during the record copy is caught inside this call, and
    // the field pass still runs.
    OnRemoteDataFetched();
    try {
        LumoRemoteConfig::FetchRemoteVariables();
    } catch (const std::exception& e) {
        // A malformed value ends the holder's pass: later keys keep their values.
        engine::Debug::LogWarning(fmt::format("remote values: {}; the keys after it keep their values", e.what()));
        co_return;
    }
    OnRemoteConfigInitialized.Invoke();
}

void LumoAnalysisManager::OnRemoteDataFetched() {
    // One throw ends the whole pass, for example a NUMBER outside the 32-bit range. Records
    // already copied keep their new values, the others keep their old ones, and the ad controller
    // is not called.
    try {
        const engine::RemoteConfigValues values = engine::RemoteConfigService::AllValues();
        for (const auto& [key, value] : values) {
            // Copied: a listener may register further records.
            const auto records = remote_Data;
            // The copy holds shared pointers, so the writes below reach the registered records
            // themselves. A record added by a listener is first seen at the next key.
            for (const auto& record : records) {
                // A record matches when its name contains the fetched key, not the other way
                // round. The key "Device" would reach both "Device_Settings" and "LowEndDevices",
                // while "Device_Settings_2" would reach neither.
                if (!record || record->name.find(key) == std::string::npos) continue;
                switch (record->type) {
                    case FirebaseRemoteData::DataType::NUMBER: record->DefaultValue_Number = TruncatedInt(value); break;
                    case FirebaseRemoteData::DataType::STRING: record->DefaultValue_String = value.StringValue(); break;
                    case FirebaseRemoteData::DataType::BOOLEAN: record->DefaultValue_Boolean = value.BooleanValue(); break;
                    case FirebaseRemoteData::DataType::JSON: record->DefaultValue_Json = value.StringValue(); break;
                }
                // Invoked after the value is stored, and once for each key that matches the
                // record.
                record->onFetched.Invoke(*record);
            }
        }
        if (AdControllerLink* controller = AdControllerLink::instance.get()) controller->OnFirebaseCompleteFetching(values);
        engine::Debug::Log(Colorize("Custom Firebase Fetched", "Green", true));
    } catch (const std::exception& e) {
        engine::Debug::Log(e.what());
        engine::Debug::Log(Colorize(std::string("Firebase Local Json Activated Reason:") + e.what(), "Red", true));
    }
}

void LumoAnalysisManager::OnFetchAdsSettings(FirebaseRemoteData& data) {
    engine::Debug::Log(Colorize("Android Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
    // Hands the fetched JSON back to the link that supplied the default, so later reads of
    // deviceSettingsJson get the server's text.
    if (DeviceSettingsLink* settings = GetComponent<DeviceSettingsLink>()) settings->deviceSettingsJson = data.DefaultValue_Json;
}

// Only logs; the fetched text stays in the record, reachable through remote_LowEndDevices.
void LumoAnalysisManager::OnFetchLowEndDevicesSettings(FirebaseRemoteData& data) {
    engine::Debug::Log(
        Colorize("Low End Devices Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
}

}  // namespace services
