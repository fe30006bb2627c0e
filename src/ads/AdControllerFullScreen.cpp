// Interstitial and rewarded ads of the ad controller.
#include <utility>

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdsIds.h"
#include "platform/core/Debug.h"
#include "platform/ui/AlertDialog.h"
#include "services/LumoRemoteConfig.h"

using engine::MediationAdFormat;
using engine::MediationSdk;
using engine::WallClock;

namespace {

// Runs the cycle of loading, showing and reloading for interstitial and rewarded ads. Each
// initializer stamps the gap, registers listeners and requests the first ad; closes, display
// failures and delayed retries then request the next. Showing depends on an SDK readiness check
// plus a gap since the last ad of that kind, and interstitials must also clear a cap that other ad
// kinds restart. A reward callback is stored when its ad is requested and runs only if
// AdConstants::sawRewarded is set by the time the ad closes.
constexpr const char* kLoadInterstitial = "LoadInterstitial";
constexpr const char* kLoadRewarded = "LoadRewardedAd";
constexpr const char* kRewardedWatchdog = "resetRewardedAdisbeingLoaded";

// Whether `now` is at or after `stamp` + `seconds`.
bool GapMet(engine::WallTime stamp, int seconds) { return WallClock::Now() >= WallClock::Plus(stamp, seconds); }

}  // namespace

// The loading flag in this test is what stops LoadInterstitial from sending a second request while
// one is pending.
bool AdController::IsInterstitialReadyToLoad() const {
    return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded &&
           isSdkInitialized;
}

bool AdController::IsRewardedAdReadyToLoad() const {
    return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized;
}

// Checks the adDelay gap against currentTime_Interstitial; the cap in CheckInterTimer uses another
// stamp and another length, and ShowInterstitial needs both to pass.
bool AdController::IsInterstitialAdAvailable() {
    const std::string& unit = AdsIds::InterstitialAdUnitId();
    return !unit.empty() && MediationSdk::IsAdReady(MediationAdFormat::Interstitial, unit) &&
           AdConstants::showInterstitialAd && isSdkInitialized && GapMet(currentTime_Interstitial, AdConstants::adDelay);
}

bool AdController::IsRewardedAdAvailable() {
    const std::string& unit = AdsIds::RewardedAdUnitId();
    return !unit.empty() && MediationSdk::IsAdReady(MediationAdFormat::Rewarded, unit) && AdConstants::showRewardedAd &&
           GapMet(currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

// True means still capped, so do not show. With a cap of 30 s and a stamp at second 100, it is
// true at 129 and false at 130.
bool AdController::CheckInterTimer() {
    const int cap = services::LumoRemoteConfig::adDelayTime_sdk;
    return WallClock::Plus(interstitialCappingTime, cap) > WallClock::Now();
}

// Restarts only the adDelay gap; the stamp behind CheckInterTimer is left as it was.
void AdController::ResetInterstitialTime() { currentTime_Interstitial = WallClock::Now(); }

void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    engine::Debug::Log("-------- Initializing interstitial Ad --------");
    // Counts start-up as if an ad had just closed, so the first interstitial waits out adDelay
    // however quickly it loads.
    currentTime_Interstitial = WallClock::Now();
    Listen(MediationAdFormat::Interstitial, listeners_[static_cast<int>(MediationAdFormat::Interstitial)]);
    LoadInterstitial();
}

void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    engine::Debug::Log("-------- Initializing Rewarded Ad --------");
    currentTime_Rewarded = WallClock::Now();
    // Registered before the request so that the first load's result finds its handlers.
    Listen(MediationAdFormat::Rewarded, listeners_[static_cast<int>(MediationAdFormat::Rewarded)]);
    LoadRewardedAd();
}

void AdController::LoadInterstitial() {
    // Nothing is requested while an interstitial is open, so handlers must clear
    // isIntersitialOpened before they call this.
    if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
    isInterstitialAdisbeingLoaded = true;
    MediationSdk::LoadAd(MediationAdFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

void AdController::ShowInterstitial(const std::string& placement) {
    // Tested first, so a capped call returns without requesting a load.
    if (CheckInterTimer()) {
        engine::Debug::Log("--------Not Showing Inter Due To Time Capping.--------");
        return;
    }
    if (IsInterstitialAdAvailable()) {
        ReportKind(AdType::INTERSTITIAL);
        isIntersitialOpened = true;
        MediationSdk::ShowAd(MediationAdFormat::Interstitial, AdsIds::InterstitialAdUnitId(), placement);
        return;
    }
    // Any failed condition of IsInterstitialAdAvailable leads here, an unmet adDelay gap included.
    // Unlike the rewarded path, the player gets no alert.
    engine::Debug::Log("-------- Interstitial Ad is not ready yet --------");
    LoadInterstitial();
}

void AdController::OnInterstitialLoaded() {
    engine::Debug::Log("-------- Interstitial loaded --------");
    isInterstitialAdisbeingLoaded = false;
    interstitialRetryAttempt = 0;
}

void AdController::OnInterstitialLoadFailed(const std::string& code) {
    ++interstitialRetryAttempt;
    engine::Debug::Log("-------- Interstitial failed to load with error code: " + code + " --------");
    // Must be down before the retry fires, or LoadInterstitial would return at its guard and the
    // chain of retries would end.
    isInterstitialAdisbeingLoaded = false;
    Invoke(kLoadInterstitial, RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
}

void AdController::OnInterstitialDisplayFailed(const std::string& code) {
    engine::Debug::Log("-------- Interstitial failed to display with error code: " + code + " --------");
    isIntersitialOpened = false;
    LoadInterstitial();
}

void AdController::OnInterstitialHidden() {
    // Makes the next ShowAppLovinAppOpen call skip its ad, since closing this one can look like a
    // return to the foreground.
    AdConstants::IsAdWasShowing = true;
    engine::Debug::Log("-------- Interstitial dismissed --------");
    const engine::WallTime now = WallClock::Now();
    // One moment feeds three limits: the interstitial gap, the interstitial cap and the app-open
    // cap.
    currentTime_Interstitial = interstitialCappingTime = appOpenCappingTime = now;
    isIntersitialOpened = false;
    LoadInterstitial();
}

void AdController::LoadRewardedAd() {
    if (!IsRewardedAdReadyToLoad()) return;
    isRewardedAdisbeingLoaded = true;
    // Covers a request that reports neither success nor failure: after the wait the loading flag
    // drops, so a later LoadRewardedAd can pass its guard. The watchdog does not request an ad
    // itself.
    Invoke(kRewardedWatchdog, kRewardedWatchdogSeconds, [this] { resetRewardedAdisbeingLoaded(); });
    MediationSdk::LoadAd(MediationAdFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

void AdController::ShowRewardedAd(std::function<void()> reward, const std::string& placement) {
    gaveRewardAction = std::move(reward);
    // Cleared before showing so that a reward earned in an earlier ad cannot pay the callback just
    // stored.
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        ReportKind(AdType::REWARDED);
        MediationSdk::ShowAd(MediationAdFormat::Rewarded, AdsIds::RewardedAdUnitId(), placement);
        return;
    }
    engine::Debug::Log("-------- Rewarded Ad is not ready yet --------");
    // The stored callback is not run on this path; the player is told, and a load is started for a
    // later try.
    NoAdAvailable();
    LoadRewardedAd();
}

void AdController::NoAdAvailable() {
    engine::Debug::Log("-------- No Rewarded Ad Available --------");
    // An alert still referenced is not opened twice, but the listeners are told on every call.
    if (!noAdAlert_) {
        noAdAlert_ = engine::AlertDialog::Show("Try Later", "Ad is Not Available right now.", {});
    }
    noRewardedVideoMethod.Invoke();
}

void AdController::OnRewardedLoaded() {
    engine::Debug::Log("-------- Rewarded ad loaded --------");
    isRewardedAdisbeingLoaded = false;
    // Left running, the watchdog of this finished load could clear the flag of the next one while
    // that is still pending.
    CancelInvoke(kRewardedWatchdog);
    rewardedRetryAttempt = 0;
}

void AdController::OnRewardedLoadFailed(const std::string& code) {
    ++rewardedRetryAttempt;
    engine::Debug::Log("-------- Rewarded ad failed to load with error code: " + code + " --------");
    isRewardedAdisbeingLoaded = false;
    CancelInvoke(kRewardedWatchdog);
    // Waits 2, 4, then 8 s over the first three failures, up to 64 s from the sixth;
    // OnRewardedLoaded starts the count over.
    Invoke(kLoadRewarded, RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
}

void AdController::OnRewardedDisplayFailed(const std::string& code) {
    engine::Debug::Log("-------- Rewarded ad failed to display with error code: " + code + " --------");
    // Treated like having no ad: alert and event, with no reward paid.
    NoAdAvailable();
    LoadRewardedAd();
}

void AdController::OnRewardedDisplayed() {
    engine::Debug::Log("-------- Rewarded ad displayed --------");
    AdConstants::IsAdWasShowing = true;
}

void AdController::OnRewardedHidden() {
    engine::Debug::Log("-------- Rewarded ad dismissed --------");
    const engine::WallTime now = WallClock::Now();
    // The interstitial cap restarts too, so an interstitial cannot directly follow a rewarded ad.
    // The app-open cap is not stamped here; the flag below holds that ad back.
    currentTime_Rewarded = interstitialCappingTime = now;
    // Raised again although OnRewardedDisplayed did so, because a ShowAppLovinAppOpen call during
    // the ad would have used it up.
    AdConstants::IsAdWasShowing = true;
    DecideForReward();
    LoadRewardedAd();
}

// Settles a closed ad: without sawRewarded the cancel listeners are told and nothing is paid. It
// runs before OnRewardedHidden requests the next ad.
void AdController::DecideForReward() {
    if (!AdConstants::sawRewarded) {
        engine::Debug::Log("-------- Reward Skipped --------");
        cancelRewardedAdMethod.Invoke();
        return;
    }
    // Paid once: a second close (or a later decision) must not pay the same ad again.
    AdConstants::sawRewarded = false;
    // After a close the cap has just been stamped by OnRewardedHidden, so the main effect is to
    // restart the adDelay gap as well.
    if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = interstitialCappingTime = WallClock::Now();
    engine::Debug::Log("-------- Gave Reward --------");
    // The reward may be empty, as the ShowAd overload without one passes nullptr, and calling an
    // empty std::function throws.
    if (gaveRewardAction) {
        auto reward = gaveRewardAction;  // stays stored; a copy, as the reward may ask for the next ad
        reward();
    }
}
