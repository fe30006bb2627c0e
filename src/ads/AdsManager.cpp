/*
 * Gates the game's ad requests and stops time around interstitials. A once-a-second routine counts
 * down to a timer request; that and direct requests meet in ShowInterstitialAd, which either
 * finishes at once or starts one of two routines that save the time scale, set it to 0 and wait in
 * real time. The loading route asks for the ad itself, while the break route waits for a button.
 * Both end in ReleaseTime, which clears the shared holdingTime_ flag and runs the completions.
 */
#include "ads/AdsManager.h"

#include <utility>

#include "ads/IAdController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LumoRemoteConfig.h"

namespace {

constexpr int kDefaultTimerAdDelay = 60;  // built-in "Inter_timer_ad" (s)


}  // namespace

bool AdsManager::IsTutorial() { return engine::PlayerPrefs::GetInt("IsTutorial", 1) == 1; }

void AdsManager::SetIsTutorial(bool on) { engine::PlayerPrefs::SetInt("IsTutorial", on ? 1 : 0); }

float AdsManager::TimerAdDelay() {
    // A remote period of 0 or less would fire a request every second.
    const int delay = services::LumoRemoteConfig::timerAdDelay;
    // A remote 90 gives 90; 0 or -5 gives 60.
    return static_cast<float>(delay > 0 ? delay : kDefaultTimerAdDelay);
}

// An unset callback counts as not paused; calling an empty std::function would throw.
bool AdsManager::GameIsPaused() const { return gamePaused && gamePaused(); }

void AdsManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
}

void AdsManager::Start() {
    adBreakTimerCheck = TimerAdDelay();
    // AdBreak clears PauseAdBreakAds in its opening lines, so the flag is set after starting it;
    // ResetTimerAd later lets the count go.
    StartCoroutine(AdBreak());
    // Counting waits for a game scene to start.
    PauseAdBreakAds = true;
}

engine::Routine AdsManager::AdBreak() {
    StopAdBreakAds = false;
    PauseAdBreakAds = false;
    adBreakTimerCheck = TimerAdDelay();
    for (;;) {
        // The wait is in scaled time, so the countdown also stands still while an ad holds the
        // time scale at 0.
        co_await engine::WaitForSeconds(1.0f);
        // Tested before the stop flag: a stop asked for during a pause takes effect only once the
        // pause ends.
        if (PauseAdBreakAds) continue;
        if (StopAdBreakAds) {
            StopAdBreakAds = false;
            co_return;
        }
        adBreakTimerCheck -= 1.0f;
        // Listeners run before the refill, so with a 60 s period they see 59 down to 0 before the
        // value jumps back to 60.
        AdBreakTimerTick.Invoke();
        if (adBreakTimerCheck <= 0.0f) {
            ShowInterstitialAd("Inter_timer_ad", true);
            adBreakTimerCheck = TimerAdDelay();
        }
    }
}

void AdsManager::ShowInterstitialAd(const std::string& placement, bool isTimerAd, std::function<void()> completion) {
    IAdController* ads = IAdController::current.get();
    // A true CheckInterTimer blocks the request just as a missing controller or ad does; the
    // caller goes on at once, without a hold.
    if (!ads || ads->CheckInterTimer() || !ads->IsInterstitialAdAvailable()) {
        if (completion) completion();
        return;
    }
    if (holdingTime_) {
        // A second request inside the 2 s would save time scale 0 as the one to restore and
        // leave the game stopped; it shows nothing and goes on when the first one does.
        if (completion) heldCompletions_.push_back(std::move(completion));
        return;
    }
    if (!isTimerAd) {
        StartCoroutine(ShowInterWithLoading(placement, std::move(completion)));
        return;
    }
    if (!services::LumoRemoteConfig::remove_ads_panel) {
        if (completion) completion();
        return;
    }
    if (!AdBreakPanel) {
        // Without the panel nothing could ever bring the game back from the break.
        engine::Debug::LogWarning("AdsManager: no ad break panel; the timer ad is skipped");
        if (completion) completion();
        return;
    }
    StartCoroutine(ShowInterWithBreak(placement, std::move(completion)));
}

// The placement and callback are taken by value because the coroutine outlives the call that
// started it; a reference could dangle after the first wait.
engine::Routine AdsManager::ShowInterWithLoading(std::string placement, std::function<void()> completion) {
    holdingTime_ = true;
    BeforeTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    engine::SetShown(AdLoadingPanel, true);
    // Needs real time: with the time scale at 0 a scaled wait would not end.
    co_await engine::WaitForSecondsRealtime(kLoadingSeconds);
    if (IAdController* ads = IAdController::current.get()) ads->ShowAd(AdType::INTERSTITIAL, placement);
    engine::SetShown(AdLoadingPanel, false);
    // The game may have been paused during the two seconds; restoring a saved 1 would then set it
    // running while paused.
    engine::Time::SetTimeScale(GameIsPaused() ? 0.0f : BeforeTimeScale);
    ReleaseTime(std::move(completion));
}

engine::Routine AdsManager::ShowInterWithBreak(std::string placement, std::function<void()> completion) {
    holdingTime_ = true;
    BeforeTimeScale = engine::Time::timeScale();
    // Kept in members since this routine ends before the player chooses; ContinueADBreak and
    // EndBreak read them later.
    _placeholder = std::move(placement);
    breakCompletion_ = std::move(completion);
    engine::Time::SetTimeScale(0.0f);
    engine::SetShown(AdLoadingPanel, true);
    engine::AudioListener::SetVolume(0.0f);
    co_await engine::WaitForSecondsRealtime(kLoadingSeconds);
    engine::SetShown(AdBreakPanel, true);
    engine::SetShown(AdLoadingPanel, false);
    ShowMRec("timer_ad_pnl");
    // Set last, so a button press before the panel is fully up has no effect.
    breakOffered_ = true;
}

void AdsManager::ContinueADBreak() {
    if (!breakOffered_) return;
    if (IAdController* ads = IAdController::current.get()) ads->ShowAd(AdType::INTERSTITIAL, _placeholder);
    EndBreak();
}

void AdsManager::CloseAdBreakPanel() {
    if (!breakOffered_) return;
    EndBreak();
}

// Both buttons end here, so the completion runs whether or not the ad was asked for. Clearing
// breakOffered_ first makes a second press do nothing.
void AdsManager::EndBreak() {
    breakOffered_ = false;
    engine::SetShown(AdBreakPanel, false);
    engine::AudioListener::SetVolume(1.0f);
    HideMRec();
    engine::Time::SetTimeScale(BeforeTimeScale);
    ReleaseTime(std::exchange(breakCompletion_, nullptr));
}

void AdsManager::ReleaseTime(std::function<void()> completion) {
    // Cleared before the completions run, or an ad requested by one of them would only be queued
    // as held.
    holdingTime_ = false;
    // Taken first: a completion may ask for the next ad, which then holds the game anew.
    auto held = std::exchange(heldCompletions_, {});
    if (completion) completion();
    for (auto& c : held) c();
}

void AdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> reward) {
    IAdController* ads = IAdController::current.get();
    if (!ads || !ads->IsRewardedAdAvailable()) return;
    engine::Debug::Log("========== Rewarded Ad Available ==========");
    ads->ShowRewardedAd(std::move(reward), placement);
}

void AdsManager::ShowMRec(const std::string& placement) {
    if (IAdController* ads = IAdController::current.get()) ads->ShowBannerAd(BannerAdTypes::NATIVE, placement);
}

void AdsManager::HideMRec() {
    if (IAdController* ads = IAdController::current.get()) ads->HideBannerAd(BannerAdTypes::NATIVE);
}

void AdsManager::ShowMaxBanner(const std::string& placement) {
    if (IAdController* ads = IAdController::current.get()) ads->ShowBannerAd(BannerAdTypes::BANNER, placement);
}

void AdsManager::HideMaxBanner() {
    if (IAdController* ads = IAdController::current.get()) ads->HideBannerAd(BannerAdTypes::BANNER);
}

// Lifts the pause and refills the countdown, but does not restart a routine that StopAdBreakAds
// has ended.
void AdsManager::ResetTimerAd() {
    PauseAdBreakAds = false;
    adBreakTimerCheck = TimerAdDelay();
}

bool AdsManager::IsInterstitialReady() const {
    IAdController* ads = IAdController::current.get();
    return ads && ads->IsInterstitialAdAvailable();
}

void AdsManager::LoadInterstitial() {
    if (IAdController* ads = IAdController::current.get()) ads->LoadAd(AdType::INTERSTITIAL);
}

void AdsManager::AdClosedCallbackWithDelay(std::function<void()> callback) {
    StartCoroutine(CallAfter(kClosedCallbackDelay, std::move(callback)));
}

// The delay is in scaled time, so it does not advance while the time scale is 0.
engine::Routine AdsManager::CallAfter(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSeconds(seconds);
    if (callback) callback();
}
