// Failing a run, its slow-down, pausing, and leaving a run through the loading panel.
#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"

namespace hudtest {
namespace {

using engine::SceneManager;
using onfoottest::kFrame;
using services::LumoRemoteConfig;

// Registry indexes, compared with Build::index to see where a run went. Restarting reloads the
// scene being played, while the other ways out lead to the router.
constexpr int kRouter = 1;
constexpr int kTrack = 3;
constexpr int kCity = 4;

// A router stub and the two game scenes, each with its HUD, controller and ad controller.
class RunEnd : public HudFixture {
protected:
    // One entry is added for each scene built, so the length of the log also shows whether a scene
    // was loaded twice.
    struct Build {
        int index;
        float timeScale;  // at the moment the scene was built
    };

    // The registry is emptied first so that only the three scenes below can be loaded. Their
    // builders capture this fixture and run again on every load.
    RunEnd() {
        SceneManager::ClearRegistry();
        SceneManager::Register(kRouter, "Router", [this](engine::Scene&) { built.push_back({kRouter, engine::Time::timeScale()}); });
        for (int index : {kTrack, kCity}) {
            SceneManager::Register(index, index == kTrack ? "Arena" : "OpenWorld", [this, index](engine::Scene&) {
                built.push_back({index, engine::Time::timeScale()});
                scenes::BuildGameHud();
                GameManager* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
                game->OpenWorldMode = index == kCity;
                // Each load makes a new fake and points ads_ at it, so the ads recorded in one
                // scene do not count in the next.
                ads_ = engine::GameObject::Create("AdController")->AddComponent<FakeAds>();
                IAdController::current = ads_;
            });
        }
        // The controller is checked for null because the hook may be asked when no game scene is
        // loaded.
        AdsManager::gamePaused = [] { return GameManager::Instance && GameManager::Instance->isPaused; };
        Ads(false);  // the facade outlives the scenes
    }
    // Time scale, physics step, pause hook and registry are global. The tests leave the first two
    // changed, and the scene builders hold a pointer to this fixture, so none of them may outlast
    // it.
    ~RunEnd() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(0.02f);
        AdsManager::gamePaused = nullptr;
        SceneManager::ClearRegistry();
    }

    // Loads a scene and lets it start. The log is cleared last, so that built holds only what the
    // test itself causes to load.
    void Enter(int index) {
        SceneManager::LoadScene(index);
        Run(0.1);
        built.clear();
    }

    // Looked up on each call, because every load creates a new controller and a kept reference
    // would point to the old one.
    GameManager& Game() { return *GameManager::Instance; }
    UIManager& Ui() { return *UIManager::Instance; }
    AdsManager& Facade() { return *AdsManager::instance; }

    std::vector<Build> built;
};

TEST_F(RunEnd, FirstFailureWinsAndHidesTheRideHud) {
    Enter(kCity);
    // Shown beforehand, so that the failure has something to hide.
    for (auto* o : {&Ui().ScoresPanel, &Ui().StuntPanel, &Ui().GetoffBikeBtn}) (*o)->SetActive(true);
    // The count may already be above zero here, so the test compares the difference.
    const int heavy = engine::Haptics::ImpactCount(engine::HapticImpact::Heavy);

    Game().Failed(FailScenario::Busted);
    Run(0.5);
    // A later failure with another scenario must not swap the panel, ask for a second ad or pulse
    // again.
    Game().Failed(FailScenario::Stuck);
    Run(0.1);

    EXPECT_TRUE(Game().IsGameOver);
    EXPECT_TRUE(Shown(Ui().BustedPanel));
    EXPECT_FALSE(Shown(Ui().StuckPanel));
    EXPECT_FALSE(Shown(Ui().CrashedPanel));
    EXPECT_FALSE(Shown(Ui().ScoresPanel));
    EXPECT_FALSE(Shown(Ui().StuntPanel));
    EXPECT_FALSE(Shown(Ui().GetoffBikeBtn));
    EXPECT_EQ(ads_->mrecs, std::vector<std::string>{"crsh_stcuk_pnl"});
    EXPECT_TRUE(Facade().PauseAdBreakAds);
    EXPECT_EQ(engine::Haptics::ImpactCount(engine::HapticImpact::Heavy), heavy + 1);
}

TEST_F(RunEnd, EachScenarioShowsItsOwnPanel) {
    struct Case {
        FailScenario scenario;
        bool crashed, busted, stuck;
    };
    // The value 7 matches no scenario: no panel appears, but the run is over all the same.
    for (const Case& c : {Case{FailScenario::Crash, true, false, false}, Case{FailScenario::Busted, false, true, false},
                          Case{FailScenario::Stuck, false, false, true}, Case{static_cast<FailScenario>(7), false, false, false}}) {
        // A fresh scene for each case, since a second failure in the same run would be ignored.
        Enter(kTrack);
        Game().Failed(c.scenario);
        SCOPED_TRACE(static_cast<int>(c.scenario));
        EXPECT_EQ(Shown(Ui().CrashedPanel), c.crashed);
        EXPECT_EQ(Shown(Ui().BustedPanel), c.busted);
        EXPECT_EQ(Shown(Ui().StuckPanel), c.stuck);
        EXPECT_TRUE(Game().IsGameOver);
    }
}

TEST_F(RunEnd, SlowDownEasesOverThreeRealSecondsThenStops) {
    // The scale is start × (1 − s²(3 − 2s)) at s = real seconds / 3, held at 0.01 or more:
    // at 0.5 s s = 1/6 gives 25/27, at 1 s 20/27, at 1.5 s 1/2, at 2 s 7/27, at 2.5 s 2/27,
    // at 2.9 s 88/27000 (under the floor).
    struct Sample {
        double at;
        float fromOne;
    } const samples[] = {{0.5, 25.0f / 27}, {1.0, 20.0f / 27}, {1.5, 0.5f},
                         {2.0, 7.0f / 27},  {2.5, 2.0f / 27},  {2.9, 88.0f / 27000}};
    for (float start : {1.0f, 0.5f}) {  // 0.5: the test ride's slow motion
        SCOPED_TRACE(start);
        Enter(kTrack);
        engine::Time::SetTimeScale(start);
        Game().Failed(FailScenario::Crash);  // between frames: its first step counts the last frame
        // Starts one frame in, to match the first step of the slow-down.
        double elapsed = kFrame;
        for (const Sample& s : samples) {
            // Stops at the last frame that does not pass the sample time. The 1e-9 keeps a frame
            // that ends exactly on it from being lost to rounding in the sum.
            while (elapsed + kFrame < s.at + 1e-9) {
                engine_.Tick(kFrame);
                elapsed += kFrame;
                // Checked on every frame and not just at the samples, so a short dip below the
                // floor is caught too.
                ASSERT_GE(engine::Time::timeScale(), 0.01f);
            }
            SCOPED_TRACE(s.at);
            // From a start of 0.5 the sample at 1 s gives 0.5 × 20/27, about 0.37. At 2.9 s the
            // curve is down to about 0.003, so the floor of 0.01 is expected instead.
            const float expected = std::max(start * s.fromOne, 0.01f);
            EXPECT_NEAR(engine::Time::timeScale(), expected, 1e-4f);
            // The physics step shrinks with the time scale, which keeps the number of steps per
            // real second the same: at half speed it is 0.01 in place of 0.02.
            EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f * expected, 1e-6f);
        }
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
        Run(0.2);  // past 3 s and one frame more
        // Compared exactly, because the end is a full stop and no longer the floor of 0.01, and
        // the physics step is back at its normal length.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
        engine::Time::SetTimeScale(1.0f);
    }
}

// The floor must not apply when time already stands still, or failing would set a stopped game
// moving at 0.01. The physics step keeps its 0.02 as well, where scaling it by zero would leave no
// step at all.
TEST_F(RunEnd, SlowDownOfStoppedTimeKeepsItStopped) {
    Enter(kTrack);
    engine::Time::SetTimeScale(0.0f);
    Game().Failed(FailScenario::Stuck);
    for (int i = 0; i < 30; ++i) {
        engine_.Tick(kFrame);
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    }
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

// The crash interstitial ends after the slow-down has stopped time and gives back the time
// scale it found: the failed run must not start moving again behind the loading panel.
TEST_F(RunEnd, LeavingDuringTheSlowDownKeepsTheRunStoppedBehindTheLoadingPanel) {
    LumoRemoteConfig::TrackCrashInter = true;
    Enter(kTrack);
    Game().Failed(FailScenario::Crash);
    // One second in, so the slow-down still has two seconds to go when the player leaves.
    Run(1.0);
    Game().RestartGame();
    // The limit of 600 frames ends the loop if the panel never appears; the assertion after it
    // then fails the test.
    int frames = 0;
    while (!Shown(Ui().LoadingPanel) && frames++ < 600) engine_.Tick(kFrame);
    ASSERT_TRUE(Shown(Ui().LoadingPanel));
    EXPECT_EQ(ads_->interstitials, std::vector<std::string>{"Intr_trck_mod_bikecrsh"});
    float highest = 0.0f;
    // Stops half a second before the panel's time is up, because the scale goes back to 1 for the
    // scene that loads next.
    for (int i = 0; i < static_cast<int>((GameManager::kLoadingPanelSeconds - 0.5f) / kFrame); ++i) {
        engine_.Tick(kFrame);
        // The highest value is kept, so a single moving frame fails the test even if time stops
        // again.
        highest = std::max(highest, engine::Time::timeScale());
    }
    EXPECT_EQ(highest, 0.0f);
}

TEST_F(RunEnd, PauseStopsTimeAndResumeRestoresIt) {
    Enter(kTrack);
    Game().PauseGame(true);
    EXPECT_TRUE(Game().isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(Ui().PausePanel));
    EXPECT_TRUE(Facade().PauseAdBreakAds);
    EXPECT_EQ(ads_->mrecs, std::vector<std::string>{"paus_pnl"});
    EXPECT_TRUE(ads_->interstitials.empty()) << "the pause ad is off by default";

    Game().PauseGame(false);
    EXPECT_FALSE(Game().isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(Ui().PausePanel));
    EXPECT_FALSE(Facade().PauseAdBreakAds);
    EXPECT_EQ(ads_->mrecHides, 1);
}

TEST_F(RunEnd, PauseAdLeavesTheGameStoppedAfterItsLoadingPanel) {
    LumoRemoteConfig::Intr_paus = true;
    Enter(kCity);
    Game().PauseGame(true);
    // Longer than the two seconds that the leaving test below allows for an ad.
    Run(2.2);
    EXPECT_EQ(ads_->interstitials, std::vector<std::string>{"Intr_paus"});
    // The game was paused before the ad came, so the scale to be found after it is zero and not
    // one.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Game().isPaused);
}

TEST_F(RunEnd, FailedRunIgnoresPauseAndResumeAndLeavesOnce) {
    // Without the ad there is no wait in front of the loading panel, so the 6.2 s below are
    // enough.
    LumoRemoteConfig::TrackCrashInter = false;
    Enter(kTrack);
    Game().Failed(FailScenario::Crash);
    // Runs past the three seconds of the slow-down, so time has fully stopped.
    Run(3.2);
    Game().PauseGame(true);
    EXPECT_FALSE(Game().isPaused);
    EXPECT_FALSE(Shown(Ui().PausePanel));
    Game().PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "resume must not restart a failed run";
    EXPECT_TRUE(Facade().PauseAdBreakAds);

    // Three requests in a row: the first decides the target, and the restart must neither redirect
    // it nor add a second load.
    Game().Home();
    Game().RestartGame();
    Game().Home();
    Run(6.2);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].index, kRouter);
}

// Every leaving operation: which ad it asks for, where it goes, and that it loads once.
TEST_F(RunEnd, LeavingShowsTheModesCrashAdOnlyWhenPlayingAndSwitchedOn) {
    enum Op { Restart, HomeOp, ModeSel };
    struct Case {
        Op op;
        int scene;
        bool paused, trackSwitch, citySwitch, dontShowModeAD;
        const char* ad;  // placement asked for, or none
    };
    // An ad is expected when the run is not paused and the switch of the scene's own mode is on.
    // Mode selection also needs dontShowModeAD to be false; going home ignores that flag, as the
    // eighth row shows.
    const Case cases[] = {
        {Restart, kTrack, false, true, true, false, "Intr_trck_mod_bikecrsh"},
        {Restart, kCity, false, true, true, false, "Intr_city_mod_bikecrsh"},
        {Restart, kTrack, true, true, true, false, nullptr},
        {Restart, kTrack, false, false, true, false, nullptr},
        {HomeOp, kCity, false, false, true, false, "Intr_city_mod_bikecrsh"},
        {HomeOp, kTrack, false, false, true, false, nullptr},
        {HomeOp, kCity, true, true, true, false, nullptr},
        {HomeOp, kTrack, false, true, false, true, "Intr_trck_mod_bikecrsh"},
        {ModeSel, kTrack, false, true, false, true, nullptr},
        {ModeSel, kTrack, false, true, false, false, "Intr_trck_mod_bikecrsh"},
        {ModeSel, kCity, false, true, false, false, nullptr},
        {ModeSel, kCity, true, true, true, false, nullptr},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        LumoRemoteConfig::TrackCrashInter = c.trackSwitch;
        LumoRemoteConfig::CityCrashInter = c.citySwitch;
        // The facade outlives the scenes, so a true left by an earlier row would make a restart
        // look wrong.
        Facade().GoToModeSelection = false;
        Enter(c.scene);
        Game().dontShowModeAD = c.dontShowModeAD;
        if (c.paused) Game().PauseGame(true);
        FakeAds* ads = ads_;
        // Read after the optional pause, so the increase checked below comes from leaving.
        const int hidesBefore = ads->mrecHides;
        switch (c.op) {
            case Restart: Game().RestartGame(); break;
            case HomeOp: Game().Home(); break;
            case ModeSel: Game().ModeSelection(); break;
        }
        EXPECT_GT(ads->mrecHides, hidesBefore);
        // An ad delays the loading panel by two seconds. Such a row is checked at 2.1 s and again
        // at 8.1 s, just past the ad and the six seconds of the panel; a row without an ad at 0.1
        // s and 6.1 s.
        const double adWait = c.ad ? 2.0 : 0.0;
        Run(adWait + 0.1);
        EXPECT_EQ(ads->interstitials, c.ad ? std::vector<std::string>{c.ad} : std::vector<std::string>{});
        EXPECT_TRUE(Shown(Ui().LoadingPanel));
        EXPECT_TRUE(built.empty()) << "loaded before the loading panel's 6 s";
        Run(6.0);
        // Home and mode selection both end at the router with GoToModeSelection set.
        const int target = c.op == Restart ? c.scene : kRouter;
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].index, target);
        if (target == kRouter) EXPECT_TRUE(Facade().GoToModeSelection);
        else EXPECT_FALSE(Facade().GoToModeSelection);
    }
}

TEST_F(RunEnd, LoadingPanelWaitsSixRealSecondsEvenWhilePaused) {
    Enter(kCity);
    Game().PauseGame(true);
    Game().Home();
    // The pause holds the time scale at zero, so a wait in scaled time would never end. The checks
    // at 5.9 s and 6.1 s close in on the six seconds from both sides.
    Run(5.9);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(Shown(Ui().LoadingPanel));
    Run(0.2);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].index, kRouter);
    // Recorded while the router was being built, so time must be running again before the load and
    // not as a result of it.
    EXPECT_EQ(built[0].timeScale, 1.0f);
    EXPECT_TRUE(Facade().PauseAdBreakAds);
}

}  // namespace
}  // namespace hudtest
