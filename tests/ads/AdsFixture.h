/*
 * Gives ad tests an engine whose time moves only when a test runs frames. The constructor and
 * destructor both put the shared state back, such as preferences, remote settings, volume and the
 * pause hook, so one test does not leak into the next. A test asks for the controller and the
 * facade it needs, advances time with Run or RunTicks, and then reads what the fake controller
 * recorded.
 */
#pragma once
// A headless engine with a live ad facade and, on request, a scripted ad controller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdPanels.h"
#include "ads/AdsManager.h"
#include "ads/IAdController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LumoRemoteConfig.h"

namespace adstest {

inline constexpr double kFrame = 0.05;  // real seconds per frame

// Answers the facade's questions as a test scripts them and records what it is asked.
class FakeAdController : public IAdController {
public:
    bool capped = false;
    bool interstitialReady = true;
    bool rewardedReady = true;
    bool earnReward = true;  // the rewarded ad closes after its reward event

    int capChecks = 0;
    std::vector<std::pair<AdType, std::string>> shows;
    // Sampled during the ShowAd call itself, so a test can tell whether the game was already
    // halted when the ad was requested. Entries line up with those in shows.
    std::vector<float> timeScaleAtShow;
    std::vector<std::string> rewardedShows;
    std::vector<std::pair<BannerAdTypes, std::string>> bannersShown;
    std::vector<BannerAdTypes> bannersHidden;
    std::vector<AdType> loads;

    bool CheckInterTimer() override {
        ++capChecks;
        return capped;
    }
    bool IsInterstitialAdAvailable() override { return interstitialReady; }
    void ShowAd(AdType type, const std::string& placement) override {
        shows.emplace_back(type, placement);
        timeScaleAtShow.push_back(engine::Time::timeScale());
    }
    bool IsRewardedAdAvailable() override { return rewardedReady; }
    void ShowRewardedAd(std::function<void()> reward, const std::string& placement) override {
        rewardedShows.push_back(placement);
        // The reward runs before ShowRewardedAd returns. An empty function is skipped, because
        // calling one would throw.
        if (earnReward && reward) reward();
    }
    void ShowBannerAd(BannerAdTypes type, const std::string& placement) override {
        bannersShown.emplace_back(type, placement);
    }
    void HideBannerAd(BannerAdTypes type) override { bannersHidden.push_back(type); }
    void LoadAd(AdType type) override { loads.push_back(type); }
};

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        engine::PlayerPrefs::Close();
        services::LumoRemoteConfig::ResetToDefaults();
        engine::AudioListener::SetVolume(1.0f);
        AdsManager::gamePaused = nullptr;
        tickListener_ = AdsManager::AdBreakTimerTick.AddListener([this] { ++ticks_; });
    }
    ~AdsFixture() override {
        // The event outlives the fixture and the listener holds this, so a tick raised after the
        // test would otherwise write into a destroyed object.
        AdsManager::AdBreakTimerTick.RemoveListener(tickListener_);
        AdsManager::gamePaused = nullptr;
        services::LumoRemoteConfig::ResetToDefaults();
        engine::AudioListener::SetVolume(1.0f);
        engine::PlayerPrefs::Close();
    }

    // A facade that has started, as in the first scene.
    AdsManager& Facade(bool withPanels = true) {
        // The panels are built before the first frame, so they are in place when the facade
        // starts. The single frame then completes that start.
        facade_ = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        if (withPanels) ads::BuildAdPanels(*facade_);
        Run(kFrame);
        return *facade_;
    }
    FakeAdController& Controller() {
        controller_ = engine::GameObject::Create("AdController")->AddComponent<FakeAdController>();
        // Publishing the pointer is what makes the fake the current controller. Unlike Facade,
        // this runs no frame.
        IAdController::current = controller_;
        return *controller_;
    }

    void Run(double seconds) { engine_.RunFor(seconds, kFrame); }
    // Runs until `count` more countdown ticks have been raised; false when they did not come.
    bool RunTicks(int count, double limitSeconds = 400.0) {
        // The target counts from the ticks seen so far, so calls can follow one another. The limit
        // uses unscaled time and therefore still runs out while the time scale is 0.
        const int target = ticks_ + count;
        const double end = engine::Time::unscaledTimeAsDouble() + limitSeconds;
        while (ticks_ < target && engine::Time::unscaledTimeAsDouble() < end) engine_.Tick(kFrame);
        // Equality also rejects an overshoot: from 3 ticks with a count of 2, ending at 6 instead
        // of 5 gives false.
        return ticks_ == target;
    }
    int ticks() const { return ticks_; }

    engine::Engine engine_;
    AdsManager* facade_ = nullptr;
    FakeAdController* controller_ = nullptr;

private:
    int ticks_ = 0;
    engine::ListenerId tickListener_ = 0;
};

}  // namespace adstest
