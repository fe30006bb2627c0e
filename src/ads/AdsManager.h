#pragma once
// The one object through which the game asks for advertisements. It checks with the ad
// controller, stops the game behind a short loading panel before every interstitial, runs the
// timed ad break and carries the cross-scene ad flags. The first facade lives for the process.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class AdsManager : public engine::Component {
public:
    // The first facade wins; later copies destroy themselves.
    static inline engine::Ref<AdsManager> instance;
    // Raised at each counted second of the ad break, after the countdown moved.
    static inline engine::StaticEvent<> AdBreakTimerTick;
    // Whether the game scene is paused. The game wires it; this layer sits below the game.
    static inline std::function<bool()> gamePaused;

    static constexpr float kLoadingSeconds = 2.0f;     // loading panel before an ad (real s)
    static constexpr float kClosedCallbackDelay = 2.5f; // AdClosedCallbackWithDelay wait (scaled s)

    engine::Ref<engine::GameObject> AdLoadingPanel;  // Shown for 2 s before an interstitial or a break
    engine::Ref<engine::GameObject> AdBreakPanel;    // The break panel with continue and close buttons
    bool StopAdBreakAds = false;     // Ends the ad-break routine for good at its next tick
    bool PauseAdBreakAds = false;    // The countdown does not count while set
    bool GoToModeSelection = false;  // The menu opens on its mode panel and clears it
    float adBreakTimerCheck = 60.0f; // Seconds left until the timer interstitial (s)
    float BeforeTimeScale = 1.0f;    // Time scale saved before a loading panel or a break
    std::string _placeholder;        // Placement of the break now offered

    // Persisted "IsTutorial" (default 1): true only when the stored value is exactly 1.
    static bool IsTutorial();
    static void SetIsTutorial(bool on);

    // Without an ad to show, `completion` runs before this returns; otherwise it runs right
    // after the ad is asked for. A timer request goes through the break panel instead.
    void ShowInterstitialAd(const std::string& placement, bool isTimerAd, std::function<void()> completion = {});
    // `reward` runs only if a rewarded ad is shown and earned; nothing happens without one.
    void ShowRewardedAd(const std::string& placement, std::function<void()> reward);
    void ShowMRec(const std::string& placement);
    void HideMRec();
    void ShowMaxBanner(const std::string& placement);
    void HideMaxBanner();
    // The break panel's two buttons; they do nothing while no break is offered.
    void ContinueADBreak();
    void CloseAdBreakPanel();
    void ResetTimerAd();
    bool IsInterstitialReady() const;
    void LoadInterstitial();
    void AdClosedCallbackWithDelay(std::function<void()> callback);

    // True while a loading panel or the break holds the game stopped.
    bool holdingTime() const { return holdingTime_; }

    void Awake() override;
    void Start() override;

private:
    static float TimerAdDelay();
    bool GameIsPaused() const;
    engine::Routine AdBreak();
    engine::Routine ShowInterWithLoading(std::string placement, std::function<void()> completion);
    engine::Routine ShowInterWithBreak(std::string placement, std::function<void()> completion);
    engine::Routine CallAfter(float seconds, std::function<void()> callback);
    void EndBreak();
    void ReleaseTime(std::function<void()> completion);

    bool holdingTime_ = false;
    bool breakOffered_ = false;
    std::function<void()> breakCompletion_;
    // Completions of requests made while the game was held; they run once it is released.
    std::vector<std::function<void()>> heldCompletions_;
};
