// App-open ads of the ad controller: offered on the splash's first load and on every return to
// the foreground, skipped once after another full-screen ad, capped on the wall clock.
#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdsIds.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "services/LumoRemoteConfig.h"

using engine::MediationAdFormat;
using engine::MediationSdk;
using engine::WallClock;

namespace {

// Requests app-open ads and decides, each time one is offered, whether it may appear.
// InitializeAppOpenAds registers the listeners and asks for the first ad; failure and dismissal
// callbacks ask for later ones, and ShowAppLovinAppOpen applies the remote switch, the skip flag
// and the time cap before showing. AdConstants::IsAdWasShowing and the capping stamps are shared
// with the interstitial and rewarded code, so a change to either affects when the other kinds may
// show.
constexpr const char* kReloadAppOpen = "reloadAppOpen";

}  // namespace

bool AdController::IsAppOpenAdReadyToLoad() const {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::showApplovinAppOpen && !isAppOpenAdisbeingLoaded &&
           isSdkInitialized;
}

// Stricter than ShowAppLovinAppOpen, which does not call this: here the adDelay gap since
// currentTime_AppOpenAd counts too, and it is met exactly at stamp plus delay.
bool AdController::IsAppOpenAdAvailable() const {
    const std::string& unit = AdsIds::AppOpenAdUnitId_MAX();
    return !unit.empty() && MediationSdk::IsAdReady(MediationAdFormat::AppOpen, unit) &&
           AdConstants::showApplovinAppOpen &&
           WallClock::Now() >= WallClock::Plus(currentTime_AppOpenAd, AdConstants::adDelay) && isSdkInitialized;
}

void AdController::InitializeAppOpenAds() {
    if (!IsAppOpenAdReadyToLoad() || !services::LumoRemoteConfig::Use_AppOpen_Ad) return;
    engine::Debug::Log("-------- Initializing App Open Ad --------");
    // Starts the adDelay gap now, so IsAppOpenAdAvailable stays false for that long even if the
    // first ad loads at once.
    currentTime_AppOpenAd = WallClock::Now();
    Listen(MediationAdFormat::AppOpen, listeners_[static_cast<int>(MediationAdFormat::AppOpen)]);
    LoadAppOpen();
}

// Sends the request without any check and leaves the loading flag alone; OnAppOpenDismissedEvent
// sets the flag itself before calling.
void AdController::LoadAppOpen() { MediationSdk::LoadAd(MediationAdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()); }

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    if (!services::LumoRemoteConfig::Use_AppOpen_Ad) return;
    // Consumed by one call: the first offer after a full-screen ad is dropped, the next is judged
    // normally.
    if (AdConstants::IsAdWasShowing) {
        AdConstants::IsAdWasShowing = false;
        return;
    }
    // With a cap of 30 s and a stamp at 12:00:00, a call at 12:00:29 stops here and one at
    // 12:00:30 passes.
    if (WallClock::Plus(appOpenCappingTime, services::LumoRemoteConfig::adDelayTime_sdk) > WallClock::Now()) {
        engine::Debug::Log("----- Not Showing App Open Ad due to Time Capping. ------");
        return;
    }
    const std::string& unit = AdsIds::AppOpenAdUnitId_MAX();
    if (MediationSdk::IsAdReady(MediationAdFormat::AppOpen, unit)) {
        ReportKind(AdType::OPEN_AD_MAX);
        AdConstants::IsAdWasShowing = true;
        MediationSdk::ShowAd(MediationAdFormat::AppOpen, unit, placement);
        return;
    }
    engine::Debug::Log("Load App Open Ad");
    LoadAppOpen();
}

void AdController::OnAppOpenLoaded() {
    isAppOpenAdisbeingLoaded = false;
    if (engine::SceneManager::GetActiveScene().buildIndex() == 0 && showMaxOpenAdOnSplashSecondTime) {
        ShowAppLovinAppOpen("AppOpenFirstTime");
        // Cleared even when the call above declined to show, so a later load does not repeat the
        // splash offer.
        showMaxOpenAdOnSplashSecondTime = false;
    }
    engine::Debug::Log("=============> Loaded App Open Ads <===============");
}

void AdController::OnAppOpenLoadFailed() {
    isAppOpenAdisbeingLoaded = false;
    engine::Debug::Log("=============> Load Failed App Open Ads <===============");
    ++appOpenRetryAttempt;  // never reset: after six failures every retry waits 64 s
    Invoke(kReloadAppOpen, RetryDelay(appOpenRetryAttempt), [this] { LoadAppOpen(); });
}

void AdController::OnAppOpenDisplayFailed() {
    engine::Debug::Log("=============> Display Failed App Open Ads <===============");
    // Nothing appeared, so the flag raised before ShowAd is withdrawn; left set, it would cost the
    // next offer.
    AdConstants::IsAdWasShowing = false;
}

void AdController::OnAppOpenDismissedEvent(const std::string& adUnitId) {
    (void)adUnitId;
    if (!IsAppOpenAdReadyToLoad()) return;
    engine::Debug::Log("=============> Closed App Open Ads <===============");
    const engine::WallTime now = WallClock::Now();
    // Closing this ad restarts the interstitial cap as well, so CheckInterTimer holds back an
    // interstitial straight afterwards.
    currentTime_AppOpenAd = appOpenCappingTime = interstitialCappingTime = now;
    // Raised before the request because both load callbacks clear it.
    isAppOpenAdisbeingLoaded = true;
    LoadAppOpen();
}
