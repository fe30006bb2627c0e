/*
 * Tests the timed ad break: the label's text, the countdown that leads to an ad request, and the
 * break itself, which stops time and sound until the player presses a button. The tests drive the
 * facade against a fake controller, run the engine for set times or tick counts, and then read the
 * facade, the label and the controller's records. Remote settings are changed before the facade is
 * created, since the countdown and label take their first values at its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdTimerUi.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace adstest {
namespace {

// Adds a recorded countdown label and a lookup for the break panel's buttons to the shared ads
// fixture.
class AdBreakTest : public AdsFixture {
protected:
    // The HUD label, recorded after each tick it wrote.
    AdTimerUi& Label() {
        engine::GameObject* canvas = engine::UiBuilder::CreateCanvas("Hud");
        engine::Text* text = engine::UiBuilder::CreateText(canvas->transform(), "AdTimer", "", {0.5f, 1.0f},
                                                           {0.0f, -40.0f}, {300.0f, 60.0f});
        AdTimerUi* ui = text->gameObject().AddComponent<AdTimerUi>();
        ui->timerText = text;
        // The text is copied at each tick, so `written` gains an entry even when the label did not
        // change.
        labels_ = AdsManager::AdBreakTimerTick.AddListener([this, text] { written.push_back(text->text); });
        return *ui;
    }
    // The event is static and the listener captures this fixture, so it has to be removed before
    // the fixture goes.
    ~AdBreakTest() override { AdsManager::AdBreakTimerTick.RemoveListener(labels_); }

    // Needs Facade() to have run with its panels. An unknown name throws, which fails the test
    // with a message instead of handing back a null button.
    engine::Button& BreakButton(const std::string& name) {
        std::vector<engine::Button*> buttons;
        facade_->AdBreakPanel->GetComponentsInChildren(buttons, true);
        for (engine::Button* b : buttons) {
            if (b->gameObject().name == name) return *b;
        }
        throw std::runtime_error("no button " + name);
    }

    std::vector<std::string> written;

private:
    engine::ListenerId labels_ = 0;
};

// Part seconds are cut off, so 59.5 reads 00:59; 75 carries into the minutes as 01:15, and a
// negative rest reads 00:00.
TEST(AdTimerLabel, ShowsMinutesAndSecondsLeft) {
    struct Case {
        float seconds;
        const char* label;
    };
    const Case cases[] = {{59.0f, "AD IN: 00:59"}, {75.0f, "AD IN: 01:15"}, {0.0f, "AD IN: 00:00"},
                          {60.0f, "AD IN: 01:00"}, {59.5f, "AD IN: 00:59"}, {-3.0f, "AD IN: 00:00"}};
    for (const Case& c : cases) EXPECT_EQ(AdTimerUi::Label(c.seconds), c.label) << c.seconds;
}

// Walks one full 60-second round tick by tick and one tick into the next. `capChecks` counts the
// requests that reached the controller.
TEST_F(AdBreakTest, EachMinuteOfPlayEndsInATimerRequestAndTheCountdownRestarts) {
    services::LumoRemoteConfig::remove_ads_panel = true;
    FakeAdController& ads = Controller();
    ads.interstitialReady = false;  // the request reaches the controller but shows nothing
    AdTimerUi& ui = Label();
    AdsManager& facade = Facade();
    EXPECT_EQ(ui.timerText->text, "AD IN: 01:00");
    facade.PauseAdBreakAds = false;  // a game scene starts

    // Asserted, not just expected, because `written.back()` on an empty list would be undefined.
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(written.back(), "AD IN: 00:59");
    ASSERT_TRUE(RunTicks(58));
    // After 1 + 58 ticks one second is left, so no request has gone out yet.
    EXPECT_EQ(ads.capChecks, 0);
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(written.back(), "AD IN: 00:00");
    EXPECT_EQ(ads.capChecks, 1);
    // The countdown is already back at 60 while the label still shows 00:00; the next tick writes
    // 00:59.
    EXPECT_EQ(facade.adBreakTimerCheck, 60.0f);
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(written.back(), "AD IN: 00:59");
    // Still 1: the first tick of the new round makes no second request.
    EXPECT_EQ(ads.capChecks, 1);
}

struct CountCase {
    const char* name;
    bool paused;
    float timeScale;
    int ticks;  // in 5.5 s of real time
};

class AdBreakCountTest : public AdBreakTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AdBreakCountTest, TheCountdownCountsOnlyInRunningUnpausedGameTime) {
    const CountCase& c = GetParam();
    AdsManager& facade = Facade();
    facade.PauseAdBreakAds = c.paused;
    engine::Time::SetTimeScale(c.timeScale);
    // The odd half second keeps the end away from a tick: the sixth would come at 6 s, and at half
    // speed the third at 3 s of game time.
    Run(5.5);
    // One tick per whole second of game time: 5.5 s playing give 5, at half speed 2.75 s give 2.
    EXPECT_EQ(ticks(), c.ticks);
    // Each tick takes one second off: 55 left when playing, 58 at half speed, 60 when paused or
    // stopped.
    EXPECT_FLOAT_EQ(facade.adBreakTimerCheck, 60.0f - static_cast<float>(c.ticks));
}

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Clocks, AdBreakCountTest,
                         ::testing::Values(CountCase{"Playing", false, 1.0f, 5}, CountCase{"AdBreaksPaused", true, 1.0f, 0},
                                           CountCase{"TimeStopped", false, 0.0f, 0}, CountCase{"HalfSpeed", false, 0.5f, 2}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(AdBreakTest, WithTheBreakSwitchOffTheLabelIsHidden) {
    AdTimerUi& ui = Label();
    Facade();
    EXPECT_FALSE(ui.gameObject().activeSelf());
    facade_->PauseAdBreakAds = false;
    // The tick still fires with the label hidden, which is why there is an entry to check.
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(written.back(), "AD IN: 01:00");  // written once at start, never since
}

// `shows` is the number of interstitials expected once `button` is pressed.
struct BreakCase {
    const char* name;
    const char* button;
    std::size_t shows;
};

// Plays the break once per button on the same facade and controller. Both buttons must close the
// panel, hide the native banner and restore sound and time scale; only the continue button shows
// the ad.
TEST_F(AdBreakTest, TheBreakHoldsTheGameStoppedAndSilentUntilThePlayerChooses) {
    services::LumoRemoteConfig::remove_ads_panel = true;
    const BreakCase cases[] = {{"continue", "ContinueButton", 1}, {"close", "CloseButton", 0}};
    AdsManager& facade = Facade();
    FakeAdController& ads = Controller();
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake controller keeps its records between the cases, so they are emptied for the
        // counts to start at zero.
        ads.shows.clear();
        ads.bannersShown.clear();
        ads.bannersHidden.clear();
        // The break may come while the fail slow-down runs; it gives back that scale, not 1.
        engine::Time::SetTimeScale(0.6f);
        facade.ShowInterstitialAd("Inter_timer_ad", true);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
        EXPECT_TRUE(facade.AdLoadingPanel->activeSelf());

        // The loading panel comes first; by 2.1 s the break panel has taken its place.
        Run(2.1);
        EXPECT_TRUE(facade.AdBreakPanel->activeSelf());
        EXPECT_FALSE(facade.AdLoadingPanel->activeSelf());
        ASSERT_EQ(ads.bannersShown.size(), 1u);
        EXPECT_EQ(ads.bannersShown[0], std::make_pair(BannerAdTypes::NATIVE, std::string("timer_ad_pnl")));
        // Ten more seconds without a press show that the break does not end by itself.
        Run(10.0);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(ads.shows.empty());

        // No frames run between the press and the checks, so the break has to end within the press
        // itself.
        BreakButton(c.button).Press();
        EXPECT_EQ(ads.shows.size(), c.shows);
        if (c.shows) {
            EXPECT_EQ(ads.shows[0].second, "Inter_timer_ad");
        }
        EXPECT_FALSE(facade.AdBreakPanel->activeSelf());
        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_EQ(ads.bannersHidden, std::vector<BannerAdTypes>{BannerAdTypes::NATIVE});
        EXPECT_EQ(engine::Time::timeScale(), 0.6f);

        // A stray press once the break is over changes nothing.
        engine::Time::SetTimeScale(0.7f);
        facade.ContinueADBreak();
        EXPECT_EQ(engine::Time::timeScale(), 0.7f);
        EXPECT_EQ(ads.shows.size(), c.shows);
        engine::Time::SetTimeScale(1.0f);
    }
}

// A timer request without a panel must not leave the game stopped or silent, as there would be no
// button to end the break.
TEST_F(AdBreakTest, WithoutABreakPanelTheTimerAdIsSkippedAndTheGameGoesOn) {
    services::LumoRemoteConfig::remove_ads_panel = true;
    AdsManager& facade = Facade(false);
    Controller();
    engine::LogCapture log;
    facade.ShowInterstitialAd("Inter_timer_ad", true);
    // Longer than the 2.1 s after which the panel is up in the test above, so a late stop would be
    // caught too.
    Run(3.0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(facade.holdingTime());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no ad break panel"), 1u);
}

// Checks both ways the period is applied, at the facade's start and on a reset; each must give 60
// and not 0.
TEST_F(AdBreakTest, ARemotePeriodOfZeroFallsBackToTheDefault) {
    services::LumoRemoteConfig::timerAdDelay = 0;
    AdsManager& facade = Facade();
    EXPECT_EQ(facade.adBreakTimerCheck, 60.0f);
    facade.ResetTimerAd();
    EXPECT_EQ(facade.adBreakTimerCheck, 60.0f);
}

}  // namespace
}  // namespace adstest
