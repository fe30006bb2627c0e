#pragma once
// A headless engine with the real ad controller over the mediation stand-in, a wall clock that
// follows the engine's real time from a fixed date (plus jumps a test asks for), and the facade.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdPanels.h"
#include "ads/AdsIds.h"
#include "ads/AdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LumoRemoteConfig.h"

namespace adstest {

class AdControllerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05;  // real seconds per frame

    AdControllerFixture() {
        engine::PlayerPrefs::Close();
        services::LumoRemoteConfig::ResetToDefaults();
        AdConstants::ResetToDefaults();
        AdController::RemoveAllStaticListeners();
        AdController::gaveRewardAction = nullptr;
        AdsIds::values = AdsIds::Values{};
        AdsManager::gamePaused = nullptr;
        engine::MediationSdk::Reset();
        engine::Application::SetHeadless(true);
        engine::AudioListener::SetVolume(1.0f);
        engine::WallClock::SetSource([this] {
            return engine::WallClock::Plus(engine::WallTime{std::chrono::seconds(1767225600)},
                                           engine::Time::unscaledTimeAsDouble() + wallJump_);
        });
    }
    ~AdControllerFixture() override {
        engine::WallClock::SetSource(nullptr);
        engine::MediationSdk::Reset();
        AdController::RemoveAllStaticListeners();
        AdController::gaveRewardAction = nullptr;
        AdConstants::ResetToDefaults();
        services::LumoRemoteConfig::ResetToDefaults();
        engine::AudioListener::SetVolume(1.0f);
        engine::Time::SetTimeScale(1.0f);
        engine::PlayerPrefs::Close();
    }

    // Profile defaults with quick answers; a test changes what it needs before Start().
    engine::MediationAdProfile& Profile() { return profile_; }

    // The controller started by hand, as the analytics start-up would, and the SDK ready.
    AdController& Start() {
        engine::MediationSdk::SetProfile(profile_);
        engine::GameObject* object = engine::GameObject::Create("AdController");
        controller_ = object->AddComponent<AdController>();
        controller_->adStatus = AdController::AdStatus::Live;
        Run(kFrame);
        controller_->StartAdController();
        Run(1.0);  // ready, and the first loads answered
        return *controller_;
    }
    AdsManager& Facade() {
        facade_ = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        ads::BuildAdPanels(*facade_);
        Run(kFrame);
        return *facade_;
    }

    void Run(double seconds) { engine_.RunFor(seconds, kFrame); }
    // Moves the wall clock on without running frames.
    void JumpWallClock(double seconds) { wallJump_ += seconds; }
    static engine::FullScreenAdView* Showing() { return engine::MediationSdk::ShowingFullScreenAd(); }
    // Runs until the full-screen ad on screen has closed (at most `limit` real seconds).
    void RunUntilClosed(double limit = 60.0) {
        for (double t = 0.0; t < limit && (Showing() || engine::MediationSdk::Calls().empty()); t += kFrame) engine_.Tick(kFrame);
        Run(kFrame * 2);  // the hidden event and the return to the foreground
    }
    // Game time at which the SDK's call count with `prefix` next grows (-1 when it did not
    // within `limit` real seconds).
    double NextCallAt(const std::string& prefix, double limit = 200.0) {
        const int before = CountCalls(prefix);
        for (double t = 0.0; t < limit; t += kFrame) {
            engine_.Tick(kFrame);
            if (CountCalls(prefix) > before) return engine::Time::timeAsDouble();
        }
        return -1.0;
    }
    static int CountCalls(const std::string& prefix) {
        int n = 0;
        for (const std::string& c : engine::MediationSdk::Calls()) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    engine::Engine engine_;
    engine::MediationAdProfile profile_;
    AdController* controller_ = nullptr;
    AdsManager* facade_ = nullptr;
    double wallJump_ = 0.0;
};

}  // namespace adstest
