/*
 * Directs ad requests by kind to the banner, medium rectangle, interstitial, rewarded and app-open
 * code, and connects that code to the mediation SDK's events. Awake settles which controller is
 * the current one, StartAdController applies the device gating and starts the SDK, and OnSdkReady
 * then sets up the formats. Listen attaches the handlers and hands back their ids, which OnDestroy
 * needs to detach them again. Results leave through static events and the analytics manager.
 */
#include "ads/AdController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdConstants.h"
#include "ads/AdsIds.h"
#include "ads/DeviceSettingsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/store/PlayerPrefs.h"
#include "services/InappReviewManager.h"
#include "services/LumoAnalysisManager.h"

using engine::MediationAdFormat;
using engine::MediationSdk;

// Returns null after logging when no controller is live, so callers must check the result.
AdController* AdController::Instance() {
    if (AdController* live = instance.get()) return live;
    engine::Debug::LogError(kNoInstanceError);
    return nullptr;
}

void AdController::RemoveAllStaticListeners() {
    // These events share one type and can be walked by address; the two below carry an argument
    // and are cleared separately. They are static and outlive any controller, so a newly added
    // event must be listed here too.
    for (auto* e : {&maxSdkInitializationAddition, &reviewDialogMethod, &noRewardedVideoMethod, &cancelRewardedAdMethod,
                    &bannerLoadingFailedMethod, &bannerLoadingSuccessfulMethod, &nativeBannerLoadingFailedMethod,
                    &nativeBannerShowMethod, &rewardedAdLoadMethod, &rewardedAdLoadFailedMethod,
                    &rewardedAdShowingMethod, &rewardedAdShowingFailedMethod}) {
        e->RemoveAllListeners();
    }
    onFirebaseRemoteConfigSuccess.RemoveAllListeners();
    updateGameSoundMethod.RemoveAllListeners();
}

float AdController::RetryDelay(int attempts) {
    // Doubles with each attempt and is held between 1 and 64: 0 attempts give 1, 3 give 8, and 6
    // or more give 64. A negative count is treated as 0.
    return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, attempts))));
}

void AdController::Awake() {
    // Another live controller keeps its place and this object is destroyed, but one already being
    // destroyed is replaced. The loser never gets isCurrent_, which is what keeps it from starting
    // the SDK or offering ads on resume.
    if (AdController* live = instance.get(); live && live != this && !live->IsDestroying()) {
        engine::Destroy(&gameObject());
    } else {
        // All three links must name the same controller; OnDestroy takes them down together.
        instance = this;
        IAdController::current = this;
        AdControllerLink::instance = this;
        isCurrent_ = true;
        // The root is kept, and with it the whole hierarchy this component sits in.
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(&transform().root()->gameObject());
    }
    // A second copy still hands over the consent and counts the launch.
    MediationSdk::SetHasUserConsent(hasUserConsent);
    MediationSdk::SetDoNotSell(doNotSell);
    AdConstants::CountGameSession();
}

void AdController::StartAdController() {
    // Run once: a second listener would start the SDK and subscribe the ready step twice.
    if (startedOnce_ || !isCurrent_) return;
    startedOnce_ = true;
    // The setting is phrased as a negative: "false" leaves the SDK's logs on, and is sent just
    // when the filter level is Info.
    MediationSdk::SetExtraParameter("disable_all_logs",
                                    engine::Debug::FilterLevel() == engine::LogLevel::Info ? "false" : "true");
    // A stored 0 counts for a single start, because 1 is written back as soon as it has been read.
    // A missing key reads as 1.
    const int splash = engine::PlayerPrefs::GetInt("AppOpenSplash", 1);
    engine::PlayerPrefs::SetInt("AppOpenSplash", 1);
    showMaxOpenAdOnSplashSecondTime = splash != 0;
    // A desktop has no screen sleep time-out to lift; the window never dims by itself.
    iapInstance = GetComponent<services::InappReviewManager>();
    // A review manager already on this object is reused, so there is no second one beside it.
    if (!iapInstance) iapInstance = gameObject().AddComponent<services::InappReviewManager>();
    // Gating has to come before the SDK starts, because the ready step sets up the formats that
    // its switches control.
    if (DeviceSettingsManager* gating = GetComponent<DeviceSettingsManager>()) gating->ApplyDeviceSettings();
    // Subscribed before the start call, so a ready signal raised during that call is not missed.
    readyListener_ = MediationSdk::OnSdkInitialized.AddListener([this] { OnSdkReady(); });
    MediationSdk::InitializeSdk();
}

void AdController::OnSdkReady() {
    // The ready step detaches itself, and the id of 0 tells OnDestroy that nothing is left to
    // remove. The flag below makes a repeated signal harmless to the formats already set up.
    MediationSdk::OnSdkInitialized.RemoveListener(readyListener_);
    readyListener_ = 0;
    if (isSdkInitialized) return;
    isSdkInitialized = true;
    engine::Debug::Log("-------- Mediation SDK initialized --------");
    InitializeBannerAds();
    InitializeMRecAds();
    // Exactly one of the two app-open calls runs. With the splash flag set, app-open is set up
    // ahead of the interstitial and rewarded formats; otherwise it comes after them.
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    // Raised after all the formats have been set up, so listeners may use them.
    maxSdkInitializationAddition.Invoke();
    if (adStatus == AdStatus::Test) MediationSdk::ShowMediationDebugger();
    MediationSdk::SetExtraParameter("pisw", "true");
}

// Attaches one format's handlers and appends their ids to `into`. Most handlers capture this
// controller, so the ids must end up in listeners_ under the same format; otherwise OnDestroy
// can't find them and the SDK would call into a destroyed object. A second call for a format would
// make its handlers run twice per event.
void AdController::Listen(MediationAdFormat format, std::vector<engine::ListenerId>& into) {
    engine::MediationAdEvents& e = MediationSdk::Events(format);
    switch (format) {
        case MediationAdFormat::Interstitial:
            into.push_back(e.OnAdLoaded.AddListener([this](const std::string&) { OnInterstitialLoaded(); }));
            into.push_back(e.OnAdLoadFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnInterstitialLoadFailed(code); }));
            into.push_back(e.OnAdDisplayFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnInterstitialDisplayFailed(code); }));
            into.push_back(e.OnAdHidden.AddListener([this](const std::string&) { OnInterstitialHidden(); }));
            into.push_back(e.OnAdRevenuePaid.AddListener([this](const std::string&, const engine::AdImpressionRecord& r) {
                // Interstitial and rewarded revenue raise this flag, which stops the return from
                // the ad being met with an app-open ad. The revenue handlers of the other formats
                // leave it alone.
                AdConstants::IsAdWasShowing = true;
                ForwardRevenue("-------- Interstitial revenue paid --------", "Interstitial", r);
            }));
            break;
        case MediationAdFormat::Rewarded:
            into.push_back(e.OnAdLoaded.AddListener([this](const std::string&) { OnRewardedLoaded(); }));
            into.push_back(e.OnAdLoadFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnRewardedLoadFailed(code); }));
            into.push_back(e.OnAdDisplayFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnRewardedDisplayFailed(code); }));
            into.push_back(e.OnAdDisplayed.AddListener([this](const std::string&) { OnRewardedDisplayed(); }));
            into.push_back(e.OnAdClicked.AddListener(
                [](const std::string&) { engine::Debug::Log("-------- Rewarded ad clicked --------"); }));
            into.push_back(e.OnAdHidden.AddListener([this](const std::string&) { OnRewardedHidden(); }));
            into.push_back(e.OnAdReceivedReward.AddListener([](const std::string&) {
                engine::Debug::Log("-------- Rewarded ad received reward --------");
                // Only records that the reward was earned; the caller's reward action is not run
                // from this event.
                AdConstants::sawRewarded = true;
            }));
            into.push_back(e.OnAdRevenuePaid.AddListener([this](const std::string&, const engine::AdImpressionRecord& r) {
                AdConstants::IsAdWasShowing = true;
                ForwardRevenue("-------- Rewarded ad revenue paid --------", "Rewarded", r);
            }));
            break;
        case MediationAdFormat::AppOpen:
            // The one handler here that is given the ad unit; the others drop it.
            into.push_back(e.OnAdHidden.AddListener([this](const std::string& unit) { OnAppOpenDismissedEvent(unit); }));
            into.push_back(e.OnAdLoaded.AddListener([this](const std::string&) { OnAppOpenLoaded(); }));
            into.push_back(e.OnAdLoadFailed.AddListener([this](const std::string&, const std::string&) { OnAppOpenLoadFailed(); }));
            into.push_back(e.OnAdDisplayFailed.AddListener(
                [this](const std::string&, const std::string&) { OnAppOpenDisplayFailed(); }));
            into.push_back(e.OnAdRevenuePaid.AddListener([this](const std::string&, const engine::AdImpressionRecord& r) {
                ForwardRevenue("=============> App Open Ads Renevue Paid <===============", "App_Open", r);
            }));
            break;
        case MediationAdFormat::Banner:
            into.push_back(e.OnAdLoaded.AddListener([this](const std::string&) { OnBannerLoaded(); }));
            into.push_back(e.OnAdLoadFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnBannerLoadFailed(code); }));
            into.push_back(e.OnAdClicked.AddListener(
                [](const std::string&) { engine::Debug::Log("-------- Banner ad clicked --------"); }));
            into.push_back(e.OnAdRevenuePaid.AddListener([this](const std::string&, const engine::AdImpressionRecord& r) {
                ForwardRevenue("-------- Banner ad revenue paid --------", "Banner", r);
            }));
            break;
        case MediationAdFormat::MRec:
            into.push_back(e.OnAdLoaded.AddListener([this](const std::string&) { OnMRecLoaded(); }));
            into.push_back(e.OnAdLoadFailed.AddListener(
                [this](const std::string&, const std::string& code) { OnMRecLoadFailed(code); }));
            into.push_back(e.OnAdClicked.AddListener(
                [](const std::string&) { engine::Debug::Log("-------- MRec ad clicked --------"); }));
            into.push_back(e.OnAdRevenuePaid.AddListener([this](const std::string&, const engine::AdImpressionRecord& r) {
                // The medium rectangle is reported as "Native", in line with ShowBannerAd, where
                // NATIVE leads to the same format.
                ForwardRevenue("-------- MRec ad revenue paid --------", "Native", r);
            }));
            break;
    }
}

void AdController::ForwardRevenue(const char* line, const char* label, const engine::AdImpressionRecord& impression) {
    engine::Debug::Log(line);
    // Without a live analytics manager the impression is logged and then dropped; it is not kept
    // for later.
    if (services::LumoAnalysisManager* analytics = services::LumoAnalysisManager::Instance.get()) {
        analytics->PaidAdAnalytics(label, impression);
    }
}

void AdController::ReportKind(AdType type) {
    if (services::LumoAnalysisManager* analytics = services::LumoAnalysisManager::Instance.get()) analytics->AdAnalysis(type);
}

void AdController::ReportKind(BannerAdTypes type) {
    if (services::LumoAnalysisManager* analytics = services::LumoAnalysisManager::Instance.get()) analytics->AdAnalysis(type);
}

void AdController::OnFirebaseCompleteFetching(const engine::RemoteConfigValues& values) {
    onFirebaseRemoteConfigSuccess.Invoke(values);
}

// Ties the banner to the sound switch: off hides it, on shows it again. isBannerAdShowing is left
// untouched here, because clearing it on hiding would make the later "on" fail this test and the
// banner would not return. Sound listeners are told whether or not a banner is up.
void AdController::UpdateGame_Sounds_Banners(bool on) {
    if (useBannerAd && isBannerAdShowing) {
        if (on) {
            MediationSdk::ShowAdView(MediationAdFormat::Banner, AdsIds::BannerAdUnitId(), "Banner");
        } else {
            MediationSdk::HideAdView(MediationAdFormat::Banner, AdsIds::BannerAdUnitId());
        }
    }
    engine::Debug::Log(std::string("-------- Game Sound => ") + (on ? "ON" : "OFF") + " --------");
    updateGameSoundMethod.Invoke(on);
}

void AdController::PromptRateMenu(bool show) {
    (void)show;
    if (!AdConstants::shouldDisplayRateMenu()) return;
    // NATIVE leads to HideMRec, so the medium rectangle is taken down before the review dialog is
    // asked for.
    HideBannerAd(BannerAdTypes::NATIVE);
    reviewDialogMethod.Invoke();
}

// BANNER and ADAPTIVE share one path, and useBannerAd guards that path alone. IDLE_NATIVE is
// accepted and does nothing.
void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE:
            if (useBannerAd) ShowBanner(placement);
            break;
        case BannerAdTypes::NATIVE: ShowMRec(placement); break;
        case BannerAdTypes::IDLE_NATIVE: break;
    }
}

// Unlike showing, hiding doesn't look at useBannerAd, so a banner already up can be removed after
// the switch goes off.
void AdController::HideBannerAd(BannerAdTypes type) {
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE: HideBanner(); break;
        case BannerAdTypes::NATIVE: HideMRec(); break;
        case BannerAdTypes::IDLE_NATIVE: break;
    }
}

// STATIC is served by the interstitial and REWARDED_INTERSTITIAL by the rewarded ad, the same
// pairing ShowAd uses. Other kinds are ignored.
void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
        case AdType::INTERSTITIAL: LoadInterstitial(); break;
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL: LoadRewardedAd(); break;
        default: break;
    }
}

void AdController::ShowAd(AdType type, const std::string& placement, std::function<void()> reward) {
    switch (type) {
        case AdType::STATIC:
        case AdType::INTERSTITIAL: ShowInterstitial(placement); break;
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            // Tested before the move below empties the function. A missing reward is only logged
            // and the ad is still requested; for the interstitial kinds a reward passed in is not
            // used.
            if (!reward) engine::Debug::Log("Your Reward Action is null User will not Get any Reward");
            ShowRewardedAd(std::move(reward), placement);
            break;
        default: break;
    }
}

void AdController::OnApplicationPause(bool paused) {
    // Only the return to the foreground matters, and only for the current controller, so a
    // duplicate awaiting destruction doesn't request a second ad.
    if (paused || !isCurrent_) return;
    engine::Debug::Log("=============> Calling App Open Ads <===============");
    ShowAppLovinAppOpen("AppOpenOnResume");
}

void AdController::OnDestroy() {
    // Every handler goes, the medium rectangle's and app-open's too: the SDK outlives us.
    for (int f = 0; f < engine::kMediationFormatCount; ++f) {
        // listeners_ is indexed by the format's enum value, so the values must run from 0 to
        // kMediationFormatCount - 1.
        engine::MediationAdEvents& e = MediationSdk::Events(static_cast<MediationAdFormat>(f));
        // An id doesn't say which event issued it, so it is offered to all eight. This relies on
        // an id from one event never matching a different listener in another.
        for (engine::ListenerId id : listeners_[f]) {
            e.OnAdLoaded.RemoveListener(id);
            e.OnAdLoadFailed.RemoveListener(id);
            e.OnAdDisplayed.RemoveListener(id);
            e.OnAdDisplayFailed.RemoveListener(id);
            e.OnAdClicked.RemoveListener(id);
            e.OnAdHidden.RemoveListener(id);
            e.OnAdReceivedReward.RemoveListener(id);
            e.OnAdRevenuePaid.RemoveListener(id);
        }
        listeners_[f].clear();
    }
    // Still non-zero only if the controller goes before the SDK has reported ready.
    if (readyListener_) MediationSdk::OnSdkInitialized.RemoveListener(readyListener_);
    readyListener_ = 0;
    // Awake lets a new controller take over while this one is being destroyed. Each link is
    // therefore cleared only if it still points here, or the successor would lose its place.
    if (isCurrent_ && instance.get() == this) {
        instance = nullptr;
        if (IAdController::current.get() == this) IAdController::current = nullptr;
        if (AdControllerLink::instance.get() == this) AdControllerLink::instance = nullptr;
    }
}
