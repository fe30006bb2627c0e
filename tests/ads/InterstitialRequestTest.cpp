/*
 * Checks how AdsManager answers ad requests, with a fake controller that records what it is asked
 * to show. A request that cannot be served completes at once, while one that can raises the
 * loading panel, stops time for two real seconds, asks the controller and then completes. The
 * facade finds its controller through the static IAdController::current, and the time scale and
 * stored preferences are global too. The table tests therefore set these again for each row while
 * keeping one facade.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/core/Debug.h"

namespace adstest {
namespace {

class InterstitialRequestTest : public AdsFixture {};

// Each row fails for its own reason. The timer row has a loaded, uncapped ad and is still refused,
// because a timer request also needs the break panel switch.
struct NoAdCase {
    const char* name;
    bool controller;
    bool capped;
    bool ready;
    bool timer;
};

TEST_F(InterstitialRequestTest, WithoutAnAdToShowTheCompletionRunsInTheSameCall) {
    const NoAdCase cases[] = {
        {"no controller", false, false, true, false},
        {"capped", true, true, true, false},
        {"not loaded", true, false, false, false},
        {"timer ad without the break panel switch", true, false, true, true},
    };
    AdsManager& facade = Facade();
    for (const NoAdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on every pass so that a controller from an earlier row cannot serve a row that
        // wants none.
        IAdController::current = nullptr;
        FakeAdController* ads = nullptr;
        if (c.controller) {
            ads = &Controller();
            ads->capped = c.capped;
            ads->interstitialReady = c.ready;
        }
        int completions = 0;
        facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", c.timer, [&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(facade.AdLoadingPanel->activeSelf());
        // Longer than the two-second panel, so a completion that was also queued for later would
        // be counted a second time here.
        Run(3.0);
        EXPECT_EQ(completions, 1);
        if (ads) {
            EXPECT_TRUE(ads->shows.empty());
        }
    }
}

// The scale afterwards is normally the one from before. The exception is a paused game, which
// began at 1 and must end at 0.
struct LoadingCase {
    const char* name;
    float timeScaleBefore;
    bool gamePaused;
    float timeScaleAfter;
};

TEST_F(InterstitialRequestTest, TheLoadingPanelStopsTheGameForTwoRealSecondsThenAsksForTheAd) {
    const LoadingCase cases[] = {
        {"running game", 1.0f, false, 1.0f},
        {"slowed game", 0.5f, false, 0.5f},
        {"paused game stays stopped", 1.0f, true, 0.0f},
    };
    AdsManager& facade = Facade();
    FakeAdController& ads = Controller();
    for (const LoadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ads.shows.clear();
        engine::Time::SetTimeScale(c.timeScaleBefore);
        // The facade asks this hook whether the game is paused. In the third row the answer keeps
        // time stopped instead of bringing back the 1.0 from before the request.
        AdsManager::gamePaused = [&] { return c.gamePaused; };
        // 99 can't be a real count here, so it marks a completion that has not run. A 0 would mean
        // it ran before the ad was asked for, and 1 means right after.
        std::size_t showsAtCompletion = 99;
        facade.ShowInterstitialAd("Intr_paus", false, [&] { showsAtCompletion = ads.shows.size(); });

        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(facade.AdLoadingPanel->activeSelf());
        // The panel itself has set the scale to 0, so its wait must count real time. The checks at
        // 1.9 s and 2.1 s sit on either side of the two seconds.
        Run(1.9);
        EXPECT_TRUE(ads.shows.empty());
        EXPECT_EQ(showsAtCompletion, 99u);

        Run(0.2);
        ASSERT_EQ(ads.shows.size(), 1u);
        EXPECT_EQ(ads.shows[0].first, AdType::INTERSTITIAL);
        EXPECT_EQ(ads.shows[0].second, "Intr_paus");
        // The ad is asked for while time is still stopped, and only then is the scale given back,
        // so the game doesn't move between panel and ad.
        EXPECT_EQ(ads.timeScaleAtShow[0], 0.0f);
        EXPECT_EQ(showsAtCompletion, 1u);  // right after the ask, not at the ad's close
        EXPECT_FALSE(facade.AdLoadingPanel->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    }
}

TEST_F(InterstitialRequestTest, ASecondRequestDuringTheLoadingPanelDoesNotLeaveTheGameStopped) {
    AdsManager& facade = Facade();
    FakeAdController& ads = Controller();
    std::vector<int> order;
    facade.ShowInterstitialAd("Intr_no_unlock_bike", false, [&] { order.push_back(1); });
    Run(1.0);
    // At this moment the scale is already 0 because of the first request. Saving it as the value
    // to restore would leave the game frozen once the panel closes.
    facade.ShowInterstitialAd("Intr_no_unlock_bike", false, [&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());

    // This is 2.1 s after the first request but only 1.1 s after the second. The second joins the
    // running wait instead of extending it, and one ad serves both completions in the order they
    // were asked.
    Run(1.1);
    EXPECT_EQ(ads.shows.size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(facade.holdingTime());

    // Long enough for a whole second panel, had the joined request been queued as one of its own.
    Run(3.0);
    EXPECT_EQ(ads.shows.size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(InterstitialRequestTest, ACompletionMayAskForTheNextAd) {
    AdsManager& facade = Facade();
    FakeAdController& ads = Controller();
    bool second = false;
    // The inner request is made from inside the first one's completion, so the first must be
    // finished by then. Otherwise the new request would join a wait that is already over and never
    // get its own panel.
    facade.ShowInterstitialAd("Intr_slct_mod", false, [&] {
        facade.ShowInterstitialAd("Intr_paus", false, [&] { second = true; });
    });
    Run(2.1);
    EXPECT_EQ(ads.shows.size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the second loading panel is up
    // The second panel opened at about 2 s and ends at about 4 s, and the two runs add up to 4.2
    // s.
    Run(2.1);
    EXPECT_EQ(ads.shows.size(), 2u);
    EXPECT_TRUE(second);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

struct RewardedCase {
    const char* name;
    bool controller;
    bool ready;
    bool rewarded;
};

// Unlike an interstitial, a rewarded request that can't be served stays silent, since running its
// callback would pay for an ad nobody saw.
TEST_F(InterstitialRequestTest, ARewardRunsOnlyThroughAShownRewardedAd) {
    const RewardedCase cases[] = {
        {"no controller", false, true, false},
        {"no ad ready", true, false, false},
        {"ad ready", true, true, true},
    };
    AdsManager& facade = Facade();
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        IAdController::current = nullptr;
        FakeAdController* ads = nullptr;
        if (c.controller) {
            ads = &Controller();
            ads->rewardedReady = c.ready;
        }
        // Made anew for each row, so the availability line of one row can't satisfy another.
        engine::LogCapture log;
        bool rewarded = false;
        facade.ShowRewardedAd("protec_2min", [&] { rewarded = true; });
        Run(1.0);
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(log.Contains("========== Rewarded Ad Available =========="), c.rewarded);
        if (ads) {
            EXPECT_EQ(ads->rewardedShows.size(), c.rewarded ? 1u : 0u);
        }
    }
}

TEST_F(InterstitialRequestTest, TutorialFlagIsTrueOnlyForAStoredOne) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        bool expected;
    };
    // A key that was never stored counts as true. Once stored, only exactly 1 does, so 2 reads as
    // false.
    const Case cases[] = {
        {"absent", false, 0, true}, {"1", true, 1, true}, {"0", true, 0, false}, {"2", true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteKey("IsTutorial");
        if (c.stored) engine::PlayerPrefs::SetInt("IsTutorial", c.value);
        EXPECT_EQ(AdsManager::IsTutorial(), c.expected);
    }
    AdsManager::SetIsTutorial(false);
    // The default of -1 differs from both values the setter writes, so a key left unwritten would
    // show.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTutorial", -1), 0);
    AdsManager::SetIsTutorial(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTutorial", -1), 1);
}

TEST_F(InterstitialRequestTest, ASecondFacadeDestroysItselfAndTheFirstKeepsItsState) {
    AdsManager& first = Facade();
    first.PauseAdBreakAds = false;
    first.GoToModeSelection = true;
    // Five ticks bring the countdown from 60 to 55, one per tick. It has to be under way so that a
    // reset by the second facade would be noticed.
    ASSERT_TRUE(RunTicks(5));
    EXPECT_EQ(first.adBreakTimerCheck, 55.0f);

    engine::Ref<AdsManager> second(engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>());
    Run(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsManager::instance.get(), &first);
    EXPECT_FALSE(first.PauseAdBreakAds);
    EXPECT_TRUE(first.GoToModeSelection);
    // 54 shows that the countdown went on from 55 with a single step, neither restarted nor ticked
    // twice by the duplicate.
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(first.adBreakTimerCheck, 54.0f);
}

}  // namespace
}  // namespace adstest
