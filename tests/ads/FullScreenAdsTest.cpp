/*
 * Sends ad requests through the AdsManager facade to a real AdController and a mediation SDK whose
 * fill, load time and reward come from Profile(). An interstitial passes through a loading panel
 * before it shows, while rewarded and app-open ads go straight to the screen. While an ad is up
 * the time scale is 0, and its close gives the old scale and the focus back. The time scale, the
 * SDK and the controller's static listeners outlive a single pass, so the table-driven tests set
 * them up again for each case and tear both objects down after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AdControllerFixture.h"

namespace adstest {
namespace {

using engine::MediationAdFormat;

class FullScreenAdsTest : public AdControllerFixture {};

TEST_F(FullScreenAdsTest, AnInterstitialCoversTheGameThenItsCapKeepsTheNextRequestOff) {
    Start();
    AdsManager& facade = Facade();
    int completions = 0;
    JumpWallClock(5.0);  // past the minimum gap after set-up
    facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", false, [&] { ++completions; });
    // The panel holds for two real seconds, so 2.2 s leaves a little time for the ad itself to
    // come up.
    Run(2.2);  // the loading panel, then the ad
    ASSERT_NE(Showing(), nullptr);
    EXPECT_EQ(completions, 1);  // the game goes on behind the ad at once
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(engine::Application::isFocused());
    RunUntilClosed();
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(engine::Application::isFocused());
    // CheckInterTimer() is true while the cap is still running, which is why the same call must
    // turn false after the jump further down.
    EXPECT_TRUE(controller_->CheckInterTimer());

    // A second run's end within the cap shows nothing and goes on at once.
    Run(2.0);
    facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", false, [&] { ++completions; });
    // No time has run since the request, so the completion was called inside ShowInterstitialAd
    // itself. The 3 s that follow are longer than the panel and would expose an ad that came late.
    EXPECT_EQ(completions, 2);
    Run(3.0);
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(CountCalls("ShowAd interstitial"), 1);

    // After the cap the next one shows.
    JumpWallClock(services::LumoRemoteConfig::adDelayTime_sdk);
    EXPECT_FALSE(controller_->CheckInterTimer());
    facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", false, [&] { ++completions; });
    Run(2.2);
    EXPECT_NE(Showing(), nullptr);
    RunUntilClosed();
    EXPECT_EQ(CountCalls("ShowAd interstitial"), 2);
}

TEST_F(FullScreenAdsTest, AFailedInterstitialLoadRetriesWithBackOffWhileTheGameGoesOn) {
    // The profile is set before Start() because Start() already makes the first load, which has to
    // fail like the ones after it.
    Profile().of(MediationAdFormat::Interstitial).fill = 0.0;
    Profile().of(MediationAdFormat::Interstitial).loadSeconds = 0.1;
    Start();
    AdsManager& facade = Facade();
    int completions = 0;
    facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", false, [&] { ++completions; });
    // Nothing is loaded, so the request completes in the same call, without a panel and without
    // touching the time scale.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Each failure (0.1 s after its load) waits 2, 4, 8, 16, 32, 64, 64 s of game time.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    double previous = -1.0;
    for (double w : waits) {
        const double at = NextCallAt("LoadAd interstitial");
        ASSERT_GT(at, 0.0);
        // The first round has no earlier retry to measure from, so the 2 s wait is passed without
        // a check. The first gap compared is the one between retries one and two, 4 + 0.1 s.
        if (previous >= 0.0) {
            EXPECT_NEAR(at - previous, w + 0.1, 2 * kFrame + 1e-6) << "wait of " << w;
        }
        previous = at;
    }
    // Seven failures led to seven retries, and with the load from Start() that makes eight. The
    // eighth has only just been asked for, so its own failure is not counted yet.
    EXPECT_EQ(controller_->interstitialRetryAttempt, 7);
    EXPECT_EQ(CountCalls("LoadAd interstitial"), 8);
}

TEST_F(FullScreenAdsTest, RetriesWaitWhileTheGameIsStopped) {
    Profile().of(MediationAdFormat::Interstitial).fill = 0.0;
    Profile().of(MediationAdFormat::Interstitial).loadSeconds = 0.1;
    Start();
    // The retry wait runs on game time. At scale 0 ten real seconds bring no second load, though
    // the first wait is only 2 s.
    engine::Time::SetTimeScale(0.0f);
    Run(10.0);
    EXPECT_EQ(CountCalls("LoadAd interstitial"), 1);
    engine::Time::SetTimeScale(1.0f);
    // 2.5 s covers the 2 s wait and the 0.1 s load but ends well before the next retry, 4 s after
    // the second failure, so the count is exactly 2.
    Run(2.5);
    EXPECT_EQ(CountCalls("LoadAd interstitial"), 2);
}

// A reward needs both flags: the ad must run to its end and the network must raise its reward. The
// last field is the number of payments expected, and the cancel count is derived from it.
struct RewardCase {
    const char* name;
    bool watchToEnd;
    bool profileRewards;
    int rewards;
};

TEST_F(FullScreenAdsTest, ARewardIsPaidOnlyAtTheCloseOfAnAdWatchedToItsEnd) {
    const RewardCase cases[] = {
        {"watched to the end", true, true, 1},
        {"closed early", false, true, 0},
        {"the network raised no reward", true, false, 0},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MediationSdk::Reset();
        // Set ahead of Start() so that the ad loaded for this case already follows these values.
        Profile().of(MediationAdFormat::Rewarded).reward = c.profileRewards;
        Profile().of(MediationAdFormat::Rewarded).seconds = 5.0;
        AdController& ads = Start();
        AdsManager& facade = Facade();
        int rewards = 0;
        int cancels = 0;
        // The listener is static but captures this pass's local counter by reference. It has to be
        // removed before the pass ends, or a later cancel would write to a dead variable.
        AdController::cancelRewardedAdMethod.AddListener([&] { ++cancels; });
        JumpWallClock(5.0);
        ASSERT_TRUE(ads.IsRewardedAdAvailable());
        facade.ShowRewardedAd("bike_get_env", [&] { ++rewards; });
        Run(0.2);
        ASSERT_NE(Showing(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        if (!c.watchToEnd) {
            Run(1.0);
            Showing()->Close();
        } else {
            Run(4.5);
            EXPECT_EQ(rewards, 0);  // earned, but paid at the close
        }
        RunUntilClosed();
        EXPECT_EQ(rewards, c.rewards);
        // Every close ends in exactly one of the two callbacks, so a case that pays 1 must cancel
        // 0 times and the other way round.
        EXPECT_EQ(cancels, 1 - c.rewards);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(ads.CheckInterTimer());  // a rewarded close restarts the interstitial cap
        // The extra seconds would reveal a reward paid twice or paid late after a cancel.
        Run(5.0);
        EXPECT_EQ(rewards, c.rewards);
        AdController::RemoveAllStaticListeners();
        engine::Destroy(&ads.gameObject());
        engine::Destroy(&facade.gameObject());
        // One more frame lets both destroys take effect before the next pass builds a new
        // controller and facade.
        Run(kFrame);
    }
}

// NoFill is the one outcome without an ad on screen. The other three share the same opening and
// differ in how the ad ends.
enum class Outcome { Watched, NoFill, ClosedEarly, FocusLostDuringTheAd };

struct TimeScaleCase {
    MediationAdFormat format;
    Outcome outcome;
    float timeScale;  // before the ad
};

// Whatever happens around an ad, the game gets its time scale back, and its focus.
TEST_F(FullScreenAdsTest, TheTimeScaleIsRestoredAfterEveryAdPath) {
    // Three formats, four outcomes and two scales make 24 cases. The 0.5 scale tells restoring the
    // earlier value apart from simply setting it to 1.
    std::vector<TimeScaleCase> cases;
    for (MediationAdFormat f : {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::AppOpen}) {
        for (Outcome o : {Outcome::Watched, Outcome::NoFill, Outcome::ClosedEarly, Outcome::FocusLostDuringTheAd}) {
            for (float scale : {1.0f, 0.5f}) cases.push_back({f, o, scale});
        }
    }
    for (const TimeScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << engine::MediationFormatKey(c.format) << " outcome "
                                          << static_cast<int>(c.outcome) << " scale " << c.timeScale);
        engine::MediationSdk::Reset();
        AdConstants::ResetToDefaults();
        Profile() = engine::MediationAdProfile{};
        Profile().of(c.format).fill = c.outcome == Outcome::NoFill ? 0.0 : 1.0;
        AdController& ads = Start();
        AdsManager& facade = Facade();
        JumpWallClock(60.0);
        // Changed only after start-up and right before the request, so this is the value the ad
        // path has to remember and bring back.
        engine::Time::SetTimeScale(c.timeScale);
        int completions = 0;
        switch (c.format) {
            case MediationAdFormat::Interstitial:
                facade.ShowInterstitialAd("Intr_trck_mod_bikecrsh", false, [&] { ++completions; });
                // Only the interstitial has the two-second panel in front of it. The 0.2 s after
                // the switch is then enough for all three formats.
                Run(2.1);
                break;
            case MediationAdFormat::Rewarded: facade.ShowRewardedAd("bike_get_env", [&] { ++completions; }); break;
            default: ads.ShowAppLovinAppOpen("AppOpenOnResume"); break;
        }
        Run(0.2);
        if (c.outcome == Outcome::NoFill) {
            EXPECT_EQ(Showing(), nullptr);
        } else {
            ASSERT_NE(Showing(), nullptr);
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            if (c.outcome == Outcome::ClosedEarly) {
                // The waiting time is read from a default profile. It matches the one in use,
                // since this case changed nothing but the fill.
                Run(engine::MediationAdProfile{}.of(c.format).closeAfterSeconds + 0.1);
                Showing()->Close();
            } else if (c.outcome == Outcome::FocusLostDuringTheAd) {
                Run(0.5);
                // The interruption is nested: focus goes first and comes back last, with the pause
                // inside it. The ad is still up throughout, so neither the saved scale nor the
                // reward may be lost on the way.
                engine::Application::NotifyFocus(false);
                engine::Application::NotifyPause(true);
                Run(0.5);
                engine::Application::NotifyPause(false);
                engine::Application::NotifyFocus(true);
            }
            RunUntilClosed();
        }
        Run(0.5);
        EXPECT_EQ(Showing(), nullptr);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_TRUE(engine::Application::isFocused());
        // An interstitial's completion means "go on", so it runs once even without an ad. A
        // rewarded callback means payment and needs a full view. The app-open call takes no
        // callback, so its count stays 0.
        int expected = 0;
        if (c.format == MediationAdFormat::Interstitial) expected = 1;
        if (c.format == MediationAdFormat::Rewarded) {
            expected = c.outcome == Outcome::Watched || c.outcome == Outcome::FocusLostDuringTheAd ? 1 : 0;
        }
        EXPECT_EQ(completions, expected);
        // The scale is global, so a 0.5 case would otherwise carry over into the start-up of the
        // next one.
        engine::Time::SetTimeScale(1.0f);
        AdController::RemoveAllStaticListeners();
        engine::Destroy(&ads.gameObject());
        engine::Destroy(&facade.gameObject());
        Run(kFrame);
    }
}

}  // namespace
}  // namespace adstest
