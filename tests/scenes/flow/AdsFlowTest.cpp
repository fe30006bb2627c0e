// Ads through the real scenes: the first launch's app-open ad, a return to the foreground, the
// bike trial and the crash protection paid by rewarded ads, the end-of-run interstitial with its
// cap, the medium rectangle on the pause panel, and every impression's revenue in analytics.db
// and with the attribution stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/UIManager.h"
#include "platform/app/GameConfig.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/ui/ButtonLookup.h"
#include "scenes/FirstScene.h"
#include "services/LumoRemoteConfig.h"
#include "GameProcess.h"
#include "support/ProcessRunner.h"

namespace {

using scenetest::GameProcess;
using engine::MediationAdFormat;

class AdsFlow : public ::testing::Test {
protected:
    AdsFlow() {
        services::LumoRemoteConfig::ResetToDefaults();
        AdConstants::ResetToDefaults();
        AdController::RemoveAllStaticListeners();
        engine::MediationSdk::Reset();
        // Long enough to be closed early: the trial test presses Escape about 2 s into a rewarded
        // ad.
        profile_.of(MediationAdFormat::Rewarded).seconds = 6.0;
        nlohmann::json config = nlohmann::json::parse(testsupport::ReadFile(std::string(BIKE_SOURCE_DIR) + "/config/game.json"));
        engine::GameConfig::SetCurrent(config);
        engine::Application::SetHeadless(true);
        // The wall clock is a fixed start plus unscaled game time plus wallJump_. Unscaled time
        // matters because an ad sets the time scale to 0, and the clock has to keep running behind
        // it.
        engine::WallClock::SetSource([this] {
            return engine::WallClock::Plus(engine::WallTime{std::chrono::seconds(1767225600)},
                                           engine::Time::unscaledTimeAsDouble() + wallJump_);
        });
    }
    ~AdsFlow() override {
        // The game is taken down first, while the services it uses are still up.
        process_.reset();
        engine::MediationSdk::Reset();
        engine::AnalyticsBackend::Shutdown();
        engine::AttributionSdk::Reset();
        engine::RemoteConfigService::Shutdown();
        // The clock source captures this fixture, so it must be removed before the fixture is
        // gone.
        engine::WallClock::SetSource(nullptr);
        engine::GameConfig::SetCurrent(nlohmann::json::object());
        engine::Application::SetHeadless(false);
        AdController::RemoveAllStaticListeners();
        AdConstants::ResetToDefaults();
        services::LumoRemoteConfig::ResetToDefaults();
    }

    // Prepares everything the game reads at its start and creates the process last. Changes to
    // profile_ therefore belong before this call. A failed assertion in here returns from Launch
    // only, not from the test that called it.
    void Launch(bool tutorialDone = true) {
        if (tutorialDone) {
            ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path));
            // Written and closed before the process exists, since the game uses the same folder.
            // Without this entry the setting defaults to 1 and the game would start in the
            // tutorial.
            engine::PlayerPrefs::SetInt("IsTutorial", 0);
            engine::PlayerPrefs::Close();
        }
        engine::MediationSdk::SetProfile(profile_);
        engine::AnalyticsBackendSettings analytics;
        analytics.dataFolder = folder_.path;
        engine::AnalyticsBackend::Configure(analytics);
        engine::RemoteConfigService::Configure({});
        process_ = std::make_unique<GameProcess>(folder_.path, scenes::kFirstSceneName);
    }
    // Adding 0.5 before the cut rounds to the nearest whole number of frames.
    void Run(double seconds) { process_->Tick(static_cast<int>(seconds / GameProcess::kFrame + 0.5)); }
    // Checks before each tick and once more after the last, so a condition that already holds
    // costs no frame and one met by the final tick still counts. The limit is counted in game
    // frames, so wallJump_ does not shorten it.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += GameProcess::kFrame) {
            if (done()) return true;
            process_->Tick();
        }
        return done();
    }
    static engine::FullScreenAdView* Ad() { return engine::MediationSdk::ShowingFullScreenAd(); }
    // Empty when no ad is on screen, so a comparison with a format name fails cleanly instead of
    // reading through a null pointer.
    static std::string AdFormat() { return Ad() ? Ad()->spec().formatName : std::string(); }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    // Runs until the ad on screen has closed and the game has its focus back.
    bool RunPastAd(double seconds = 20.0) {
        // Also true when no ad has opened yet, so callers first wait for Ad() to be set.
        return RunUntil([] { return !Ad() && engine::Application::isFocused(); }, seconds);
    }
    std::vector<std::string> Stored(const std::string& source) const {
        std::vector<std::string> out;
        // Reads the store in the test's folder again on each call, so events written since the
        // last call are included. It looks at the 1000 oldest events, which is enough for these
        // short runs.
        for (const auto& e : engine::AnalyticsEventStore::Open(folder_.path)->Oldest(1000)) {
            if (e.source == source) out.push_back(e.name);
        }
        return out;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // From the menu into the track; the mode selection's interstitial is watched on the way.
    void IntoArena() {
        // The splash's app-open ad is left to play out first, since the menu can't be used behind
        // it.
        ASSERT_TRUE(RunUntil([] { return Active() == "MainMenu" && !Ad(); }, 30.0));
        Run(0.5);
        ASSERT_TRUE(engine::ClickButtonByName("PlayButton"));
        Run(2.2);
        ASSERT_TRUE(engine::ClickButtonByName("TrackModeButton"));
        ASSERT_TRUE(RunUntil([] { return Active() == "Arena" && !Ad(); }, 30.0));
        Run(1.0);
    }
    // The first placeholder in the active scene that is still locked, or null when there is none,
    // which the caller has to check.
    static BikePlaceholder* LockedBike() {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && !p->IsBikeUnlocked) return p;
        }
        return nullptr;
    }
    static GameManager& Game() { return *GameManager::Instance; }

    testsupport::TempFolder folder_;
    engine::MediationAdProfile profile_;
    std::unique_ptr<GameProcess> process_;
    // Seconds added to the wall clock, so a test can pass an ad's waiting time without ticking
    // through it.
    double wallJump_ = 0.0;
};

TEST_F(AdsFlow, TheFirstSplashLoadShowsAnAppOpenAdAndAReturnToTheForegroundAnotherAfterTheCap) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 3.0)) << "the splash's first app-open load is shown";
    EXPECT_EQ(AdFormat(), "App open");
    EXPECT_EQ(Active(), scenes::kFirstSceneName);
    // The frames keep ticking while the scaled time stands still, which lets the ad run to its
    // end.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the splash waits behind the ad";
    ASSERT_TRUE(RunPastAd());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Revenue of the impression: analytics and attribution both have it.
    EXPECT_EQ(Count(Stored("backend"), "ad_impression"), 1);
    EXPECT_EQ(Count(Stored("attribution"), "mediationImpression"), 1);

    // The app-open ad raised the skip flag, and its own return to the foreground used it up.
    Run(1.0);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_FALSE(AdConstants::IsAdWasShowing);
    // A return within the cap after its close shows nothing; one after the cap shows another.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    Run(0.5);
    EXPECT_EQ(Ad(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Active() == "MainMenu"; }, 30.0));
    // Moves only the wall clock, which is enough for the cap to run out.
    wallJump_ += 60.0;
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 1.0));
    EXPECT_EQ(AdFormat(), "App open");
    ASSERT_TRUE(RunPastAd());
    // One for the splash and one for this return: the return within the cap must not have added an
    // impression, and both receivers have to agree.
    EXPECT_EQ(Count(Stored("backend"), "ad_impression"), 2);
    EXPECT_EQ(Count(Stored("attribution"), "mediationImpression"), 2);
}

TEST_F(AdsFlow, ABikeTrialWatchedToTheEndUnlocksTheBikeForTheVisitAndOneClosedEarlyDoesNot) {
    Launch();
    IntoArena();
    BikePlaceholder* bike = LockedBike();
    ASSERT_NE(bike, nullptr);
    // The trial unlocks the bike set here. It is set by hand so that the checks below look at the
    // same one.
    Game().bikePlaceholder = engine::Ref<BikePlaceholder>(bike);

    // Closed early: nothing.
    UIManager::Instance->ShowBikePanel();
    Run(0.1);
    wallJump_ += 30.0;
    ASSERT_TRUE(engine::ClickButtonByName("TryButton"));
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 1.0));
    EXPECT_EQ(AdFormat(), "Rewarded");
    // Two of the ad's six seconds, so the reward is not yet earned when it is closed.
    Run(2.0);
    // Skipped with Esc, the key of the close button.
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    Run(0.05);
    // Frames pass between press and release, so the key is seen as down before it goes up.
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    ASSERT_TRUE(RunPastAd());
    EXPECT_FALSE(bike->IsBikeUnlocked);
    EXPECT_FALSE(UIManager::Instance->PausePanel && UIManager::Instance->PausePanel->activeSelf()) << "Esc only closed the ad";
    EXPECT_FALSE(Game().RiddenBike());

    // Watched to the end: the bike is the player's for this visit, and ridden at once.
    Run(1.0);  // the next ad loads
    wallJump_ += 30.0;
    ASSERT_TRUE(engine::ClickButtonByName("TryButton"));
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 1.0));
    // The six seconds run through with no key pressed, well inside the default limit of 20.
    ASSERT_TRUE(RunPastAd());
    EXPECT_TRUE(bike->IsBikeUnlocked);
    EXPECT_TRUE(Game().RiddenBike());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GE(Count(Stored("backend"), "ad_impression"), 2);
}

TEST_F(AdsFlow, CrashProtectionIsBoughtWithARewardedAd) {
    Launch();
    IntoArena();
    wallJump_ += 30.0;
    EXPECT_FALSE(Game().IsProtectionOn);
    Game().ShowProtectionAD();
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 1.0));
    // The flag is read during the ad and again after it, which separates being paid at the close
    // from being paid at the start.
    EXPECT_FALSE(Game().IsProtectionOn) << "paid at the close";
    ASSERT_TRUE(RunPastAd());
    EXPECT_TRUE(Game().IsProtectionOn);
}

TEST_F(AdsFlow, TheEndOfRunInterstitialRespectsItsCapAndTheGameGoesOnAtOnceWithoutOne) {
    Launch();
    IntoArena();
    // The mode selection has just shown an interstitial, so the clock is moved on to let its cap
    // run out before the run ends.
    wallJump_ += 30.0;
    engine::Ref<GameManager> first(GameManager::Instance.get());
    Game().RestartGame();
    ASSERT_TRUE(RunUntil([] { return Ad() != nullptr; }, 3.0));
    EXPECT_EQ(AdFormat(), "Interstitial");
    ASSERT_TRUE(RunPastAd());
    // The scene is called Arena both before and after the reload, so a new GameManager is the sign
    // that it happened. Instance is checked for null as well, because there may be none while the
    // scenes change.
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance && GameManager::Instance.get() != first.get(); }, 10.0))
        << "the track reloads";
    // A time scale left at 0 by the ad would freeze the new run.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // A second run's end within the cap: no ad, and the track reloads all the same.
    Run(1.0);
    // Taken from the reloaded track, as the next reload has to replace this manager and not the
    // first.
    engine::Ref<GameManager> second(GameManager::Instance.get());
    Game().RestartGame();
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance && GameManager::Instance.get() != second.get(); }, 10.0));
    EXPECT_EQ(Ad(), nullptr);
    int shows = 0;
    // Searching backwards from position 0 can only match at the very start, so this adds 1 for
    // each call that begins with the text.
    for (const std::string& c : engine::MediationSdk::Calls()) shows += c.rfind("ShowAd interstitial", 0) == 0;
    EXPECT_EQ(shows, 2) << "the mode selection's and the first run end's";
}

TEST_F(AdsFlow, AnInterstitialThatFailsToFillRetriesWhileTheRunEndsAtOnce) {
    // No interstitial ever loads, so the mode selection passes without one as well. It has to be
    // set before Launch, which hands the profile to the SDK.
    profile_.of(MediationAdFormat::Interstitial).fill = 0.0;
    Launch();
    IntoArena();
    engine::Ref<GameManager> first(GameManager::Instance.get());
    Game().RestartGame();
    // The reload must not wait for an ad that is still being retried.
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance && GameManager::Instance.get() != first.get(); }, 10.0));
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    const int attempts = AdController::instance->interstitialRetryAttempt;
    EXPECT_GE(attempts, 1);
    // Time enough for at least one more attempt after those counted so far.
    Run(70.0);
    EXPECT_GT(AdController::instance->interstitialRetryAttempt, attempts) << "still retrying";
    EXPECT_EQ(Ad(), nullptr);
}

TEST_F(AdsFlow, TheMediumRectangleShowsOnThePausePanelAndTheBannerAtItsPlacement) {
    Launch();
    IntoArena();
    // The SDK is asked by format and unit id together, so this has to be the id the game uses for
    // the pause panel.
    const std::string mrec = "test-mrec-unit";
    ASSERT_TRUE(engine::ClickButtonByName("PauseButton"));
    Run(0.5);
    EXPECT_TRUE(engine::MediationSdk::IsAdViewShowing(MediationAdFormat::MRec, mrec));
    // The SDK reporting the view as showing is not enough: its object has to be in the scene too.
    EXPECT_TRUE(engine::GameObject::Find("MRecAd"));
    ASSERT_TRUE(engine::ClickButtonByName("ResumeButton"));
    Run(0.5);
    EXPECT_FALSE(engine::MediationSdk::IsAdViewShowing(MediationAdFormat::MRec, mrec));

    // Called directly with a placement name, because no step of this test brings up the banner
    // through play.
    AdsManager::instance->ShowMaxBanner("Banner");
    Run(0.5);
    EXPECT_TRUE(engine::MediationSdk::IsAdViewShowing(MediationAdFormat::Banner, "test-banner-unit"));
    AdsManager::instance->HideMaxBanner();
    Run(0.1);
    EXPECT_FALSE(engine::MediationSdk::IsAdViewShowing(MediationAdFormat::Banner, "test-banner-unit"));
    const auto events = Stored("backend");
    EXPECT_GE(Count(events, "ad_impression"), 2) << "the views' impressions pay too";
}

}  // namespace
