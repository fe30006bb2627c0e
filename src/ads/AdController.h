#pragma once
// The one gateway to the ad-mediation SDK, on the persistent object of the first scene beside
// the analytics manager and the device gating. The first instance wins for the process; a later
// copy destroys its object. The analytics start-up starts it (StartAdController); once the SDK
// reports ready it sets up banner, medium rectangle, app-open, interstitial and rewarded ads.
// Caps and gaps are stamped on the wall clock; retries and the rewarded watchdog are named
// delayed calls in game time. Main loop only.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ads/IAdController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/MediationSdk.h"

namespace engine {
class AlertDialog;
}

class AdController : public IAdController {
public:
    using AdType = ::AdType;
    using BannerAdTypes = ::BannerAdTypes;
    enum class AdStatus { Test = 0, Live = 1 };
    enum class CustomMrecPos { Top = 0, Bottom = 1 };
    using AdViewPosition = engine::AdViewPosition;

    static constexpr const char* kNoInstanceError =
        "AdController instance is null. Make sure the instance is initialized before accessing it.";
    static constexpr float kRewardedWatchdogSeconds = 60.0f;  // game s

    // The current controller (first wins), read silently; Instance() logs when there is none.
    static inline engine::Ref<AdController> instance;
    static AdController* Instance();

    // Settings.
    AdStatus adStatus = AdStatus::Test;
    bool useBannerAd = true;
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = false;
    AdViewPosition bannerPosition = AdViewPosition::TopLeft;
    bool customMrecPosition = false;
    AdViewPosition NativeBannerPos = AdViewPosition::TopLeft;
    CustomMrecPos MrecPosition = CustomMrecPos::Top;
    bool useBannerHeightForMrecOffset = false;
    float mrecOffset = 70.0f;  // distance of the computed medium rectangle from its edge (dp)
    bool shouldResetIntersititialTimeOnReward = false;
    bool dontDestroyOnLoad = true;
    bool hasUserConsent = true;  // handed to the SDK at creation
    bool doNotSell = false;

    // Run state.
    bool isSdkInitialized = false;
    int bannerRetryAttempt = 0;
    int mRecRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int appOpenRetryAttempt = 0;
    engine::WallTime currentTime_Interstitial = engine::WallClock::Zero();
    engine::WallTime currentTime_Rewarded = engine::WallClock::Zero();
    engine::WallTime currentTime_AppOpenAd = engine::WallClock::Zero();
    engine::WallTime interstitialCappingTime = engine::WallClock::Zero();
    engine::WallTime appOpenCappingTime = engine::WallClock::Zero();
    bool isBannerAdShowing = false;
    bool isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false;
    bool isMRECBannerAdisbeingLoaded = false;
    bool isInterstitialAdisbeingLoaded = false;
    bool isRewardedAdisbeingLoaded = false;
    bool isAppOpenAdisbeingLoaded = false;
    bool isIntersitialOpened = false;
    static inline std::function<void()> gaveRewardAction;

    static inline engine::StaticEvent<> maxSdkInitializationAddition;
    static inline engine::StaticEvent<> reviewDialogMethod;
    static inline engine::StaticEvent<> noRewardedVideoMethod;
    static inline engine::StaticEvent<> cancelRewardedAdMethod;
    static inline engine::StaticEvent<const engine::RemoteConfigValues&> onFirebaseRemoteConfigSuccess;
    static inline engine::StaticEvent<bool> updateGameSoundMethod;
    // Never raised; kept for listeners that expect them.
    static inline engine::StaticEvent<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod,
        nativeBannerLoadingFailedMethod, nativeBannerShowMethod, rewardedAdLoadMethod, rewardedAdLoadFailedMethod,
        rewardedAdShowingMethod, rewardedAdShowingFailedMethod;
    // Drops every listener of the static events (tests).
    static void RemoveAllStaticListeners();

    void StartAdController() override;
    void OnFirebaseCompleteFetching(const engine::RemoteConfigValues& values) override;
    void UpdateGame_Sounds_Banners(bool on);
    void PromptRateMenu(bool show);

    // Dispatch.
    void ShowBannerAd(BannerAdTypes type, const std::string& placement) override;
    void HideBannerAd(BannerAdTypes type) override;
    void DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }
    void LoadAd(AdType type) override;
    void ShowAd(AdType type, const std::string& placement) override { ShowAd(type, placement, nullptr); }
    void ShowAd(AdType type, const std::string& placement, std::function<void()> reward);

    // Interstitial and rewarded.
    bool IsInterstitialReadyToLoad() const;
    bool IsRewardedAdReadyToLoad() const;
    bool IsInterstitialAdAvailable() override;
    bool IsRewardedAdAvailable() override;
    bool CheckInterTimer() override;
    void ShowRewardedAd(std::function<void()> reward, const std::string& placement) override;
    void NoAdAvailable();
    void DecideForReward();
    void ResetInterstitialTime();
    void resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }

    // Banner and medium rectangle.
    bool IsBannerAdReadyToLoad() const;
    bool IsBannerAdAvailable() const;
    bool IsMRecBannerAdReadToLoad() const;
    bool IsMRecBannerAdAvailable() const;

    // App-open.
    bool IsAppOpenAdReadyToLoad() const;
    bool IsAppOpenAdAvailable() const;
    void ShowAppLovinAppOpen(const std::string& placement);
    void OnAppOpenDismissedEvent(const std::string& adUnitId);

    // Where the computed medium rectangle goes (density-independent units from the top left):
    // centred in the safe area's width, `offset` from the top or above the bottom, where
    // offset is 1.3 banner heights (a height of 0 counts as 60) or mrecOffset.
    glm::vec2 ComputedMRecPosition(float density, float safeWidthPx, float safeHeightPx, float bannerHeightDp) const;

    // The retry wait after `attempts` failed loads: 2 to the power min(6, attempts) seconds.
    static float RetryDelay(int attempts);
    bool showsSplashAppOpen() const { return showMaxOpenAdOnSplashSecondTime; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnSdkReady();
    void Listen(engine::MediationAdFormat format, std::vector<engine::ListenerId>& into);
    void ForwardRevenue(const char* line, const char* label, const engine::AdImpressionRecord& impression);
    void ReportKind(AdType type);
    void ReportKind(BannerAdTypes type);

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOpenAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement);
    void LoadRewardedAd();
    void LoadAppOpen();
    void LoadBanner();
    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ShowMRec(const std::string& placement);
    void HideMRec();

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const std::string& code);
    void OnInterstitialDisplayFailed(const std::string& code);
    void OnInterstitialHidden();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const std::string& code);
    void OnRewardedDisplayFailed(const std::string& code);
    void OnRewardedDisplayed();
    void OnRewardedHidden();
    void OnAppOpenLoaded();
    void OnAppOpenLoadFailed();
    void OnAppOpenDisplayFailed();
    void OnBannerLoaded();
    void OnBannerLoadFailed(const std::string& code);
    void OnMRecLoaded();
    void OnMRecLoadFailed(const std::string& code);

    bool startedOnce_ = false;
    bool isCurrent_ = false;
    bool showMaxOpenAdOnSplashSecondTime = false;
    engine::ListenerId readyListener_ = 0;
    std::vector<engine::ListenerId> listeners_[engine::kMediationFormatCount];
    engine::Ref<engine::AlertDialog> noAdAlert_;
};
