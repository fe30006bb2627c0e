#pragma once
// The one analytics sink and the owner of the analytics back-end start-up. It sits on the ad
// controller's persistent object; the first one lives for the process and later copies destroy
// their object. Every send is dropped (not queued) until the back end reported itself ready.
// It also owns the remote-configuration records and the fetch (LumoAnalysisRemote.cpp).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/RemoteConfigService.h"
#include "services/AdControllerLink.h"
#include "services/AdKinds.h"
#include "services/FirebaseRemoteData.h"
#include "services/RemoteValueRead.h"

namespace services {

class LumoAnalysisManager : public engine::Component {
public:
    enum class AnalyticsType { ENGINE = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };
    using FirebaseRemoteData = services::FirebaseRemoteData;
    using RemoteEvent = engine::Event<FirebaseRemoteData&>;

    static constexpr std::string_view kNoInstanceError =
        "LumoAnalysisManager instance is null. Make sure the instance is initialized before accessing it.";

    // The live manager; read silently (the ad controller tests it before sending).
    static inline engine::Ref<LumoAnalysisManager> Instance;
    // The live manager, or null after logging kNoInstanceError. Game code goes through this.
    static LumoAnalysisManager* instance();

    engine::Ref<AdControllerLink> adController;       // Started when the back-end start-up ends
    AnalyticsType analyticsType = AnalyticsType::ENGINE;
    std::vector<std::shared_ptr<FirebaseRemoteData>> remote_Data;  // Registered remote records
    std::shared_ptr<FirebaseRemoteData> remote_adsSettings;        // "Device_Settings"
    std::shared_ptr<FirebaseRemoteData> remote_LowEndDevices;      // "LowEndDevices"
    engine::Event<> OnFirebaseInitialized;      // Raised once when the back-end start-up ends
    engine::Event<> OnRemoteConfigInitialized;  // Raised after a fetch
    bool sendAnalytics = false;                 // The back end reported ready; gates every send

    // Start-up configuration: the four consent statuses handed to the back end.
    engine::ConsentStatus consentAdUserData = engine::ConsentStatus::Granted;
    engine::ConsentStatus consentAnalyticsStorage = engine::ConsentStatus::Granted;
    engine::ConsentStatus consentAdPersonalization = engine::ConsentStatus::Granted;
    engine::ConsentStatus consentAdStorage = engine::ConsentStatus::Granted;
    // "ad_platform" of every paid impression: the mediation platform's name (configuration).
    std::string adPlatformName = "mediation";

    void CustomEvent(std::string_view eventName);
    void AdAnalysis(BannerAdTypes adType);
    void AdAnalysis(AdType adType);
    // `adString` is not used.
    void PaidAdAnalytics(std::string_view adString, const engine::AdImpressionRecord& adInfo);
    void InitGameAnalytics() {}

    // Remote configuration. Scene wiring calls FetchFireBase once the back end started.
    void FetchFireBase();
    void OnFetchAdsSettings(FirebaseRemoteData& data);
    void OnFetchLowEndDevicesSettings(FirebaseRemoteData& data);
    // The typed read of one fetched key; the default's kind picks the reading.
    template <class T>
    static T FetchValue(std::string_view name, T type) {
        return remote_read::FetchValue<T>(name, std::move(type));
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AdAnalysis(const std::string& adType);
    engine::Routine StartBackend();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const engine::PushMessage& message);
    void SetupPluginRemoteData();
    engine::Routine FetchDataAsync(engine::SdkTask<engine::FetchOutcome> fetchTask);
    void FetchComplete(const engine::SdkTask<engine::FetchOutcome>& fetchTask);
    engine::Routine ActivateAndCopy();
    void OnRemoteDataFetched();
    std::shared_ptr<FirebaseRemoteData> RegisterJsonRecord(const char* name, std::string json,
                                                           void (LumoAnalysisManager::*listener)(FirebaseRemoteData&),
                                                           const char* failedLine, const char* loggedLine);

    engine::ListenerId tokenListener_ = 0;
    engine::ListenerId messageListener_ = 0;
};

}  // namespace services
