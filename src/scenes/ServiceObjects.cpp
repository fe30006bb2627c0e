#include "scenes/ServiceObjects.h"

#include "platform/app/GameConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "ads/AdController.h"
#include "ads/AdsIds.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdMobManager.h"
#include "ads/CountryChecker.h"
#include "ads/DeviceSettingsManager.h"
#include "ads/LumoAdmob.h"
#include "services/InappReviewManager.h"
#include "services/InternetCheck.h"
#include "services/LumoAnalysisManager.h"
#include "services/LumoSessionAnalyticsManager.h"
#include "services/Lumo_NotificationPermission.h"
#include "scenes/prefabs/RateUsPanel.h"
#include "services/TenjinSdkInitializer.h"

namespace scenes {

namespace {

engine::ConsentStatus Consent(const char* name) {
    const auto status = engine::ParseConsentStatus(engine::GameConfig::GetString(std::string("/analytics/consent/") + name, "granted"));
    return status.value_or(engine::ConsentStatus::Denied);  // an unreadable answer is not a yes
}

void ReadAdIds() {
    AdsIds::Values& ids = AdsIds::values;
    ids.sdkKey = engine::GameConfig::GetString("/ads/mediationSdkKey");
    ids.interstitial = engine::GameConfig::GetString("/ads/interstitialUnit");
    ids.rewarded = engine::GameConfig::GetString("/ads/rewardedUnit");
    ids.banner = engine::GameConfig::GetString("/ads/bannerUnit");
    ids.mrec = engine::GameConfig::GetString("/ads/mrecUnit");
    ids.appOpen = engine::GameConfig::GetString("/ads/appOpenUnit");
    ids.tenjinKey = engine::GameConfig::GetString("/attribution/key");
}

// The second ad network's banner and app-open managers. They live for the process: the banner
// stands in for the mediation banner in every scene, and the app-open ad is for returns to the
// foreground, which a manager of the splash alone would never see.
void BuildAdNetworkManagers(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("AdNetworkManagers");
    engine::DontDestroyOnLoad(object);
    auto* banner = object->AddComponent<LumoAdmob>();
    banner->bannerID = engine::GameConfig::GetString("/ads/networkBannerUnit");
    banner->useBanner = engine::GameConfig::GetBool("/ads/networkBanner", true) && !banner->bannerID.empty();
    auto* appOpen = object->AddComponent<AppOpenAdMobManager>();
    appOpen->adStatus = engine::GameConfig::GetString("/ads/status", "Live") == "Test" ? AdController::AdStatus::Test
                                                                                     : AdController::AdStatus::Live;
    appOpen->adUnitId = engine::GameConfig::GetString("/ads/networkAppOpenUnit", AppOpenAdMobManager::kTestAppOpenUnit);
}

}  // namespace

void BuildServiceObjects(engine::Scene& scene) {
    using services::LumoAnalysisManager;
    if (!LumoAnalysisManager::Instance) {
        engine::GameObject* adObject = scene.CreateGameObject("AdController");
        engine::DontDestroyOnLoad(adObject);
        ReadAdIds();
        auto* ads = adObject->AddComponent<AdController>();
        ads->adStatus = engine::GameConfig::GetString("/ads/status", "Live") == "Test" ? AdController::AdStatus::Test
                                                                                      : AdController::AdStatus::Live;
        // Beside the centred panels the medium rectangle shows with (result, pause, bike unlock).
        ads->NativeBannerPos = AdController::AdViewPosition::CenterLeft;
        ads->bannerPosition = AdController::AdViewPosition::BottomCenter;
        ads->hasUserConsent = Consent("adPersonalization") == engine::ConsentStatus::Granted;
        adObject->AddComponent<services::InappReviewManager>();
        adObject->AddComponent<DeviceSettingsManager>();
        // On the process object, so play time counts once per launch, across every scene.
        adObject->AddComponent<services::LumoSessionAnalyticsManager>()->EnableAll();
        auto* analytics = adObject->AddComponent<LumoAnalysisManager>();
        analytics->consentAdUserData = Consent("adUserData");
        analytics->consentAnalyticsStorage = Consent("analyticsStorage");
        analytics->consentAdPersonalization = Consent("adPersonalization");
        analytics->consentAdStorage = Consent("adStorage");
        analytics->adPlatformName = engine::GameConfig::GetString("/analytics/mediationPlatform", "mediation");
        analytics->adController = ads;
        // Every paid impression goes to the analytics back end (and so analytics.db).
        analytics->analyticsType = LumoAnalysisManager::AnalyticsType::FIREBASE;
        // Remote values are fetched once the back end has started, whatever its outcome.
        engine::Ref<LumoAnalysisManager> manager(analytics);
        analytics->OnFirebaseInitialized.AddWiredListener([manager] {
            if (manager) manager->FetchFireBase();
        });
    }
    if (!services::TenjinSdkInitializer::initializer) {
        services::TenjinSdkInitializer::TenjinKey = engine::GameConfig::GetString("/attribution/key");
        engine::GameObject* attribution = scene.CreateGameObject("TenjinSdkInitializer");
        engine::DontDestroyOnLoad(attribution);
        attribution->AddComponent<services::TenjinSdkInitializer>();
    }
    if (!LumoAdmob::instance) BuildAdNetworkManagers(scene);
    // One lookup per launch; an answer after the splash is lost with the scene, as on a phone.
    scene.CreateGameObject("CountryChecker")->AddComponent<CountryCheck::CountryChecker>()->serviceHost =
        engine::GameConfig::GetString("/countryLookupHost");
    // The first scene opens once per launch: the permission's count is a count of launches.
    scene.CreateGameObject("NotificationPermission")->AddComponent<services::Lumo_NotificationPermission>();
}

void BuildSceneServices() {
    engine::GameObject::Create("InternetCheck")->AddComponent<services::InternetCheck>();
    if (!AdsManager::IsTutorial()) BuildRateUsPanel();
}

}  // namespace scenes
