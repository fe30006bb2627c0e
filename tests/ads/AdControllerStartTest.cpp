/*
 * Drives an AdController against the scripted mediation SDK and checks which calls it makes, in
 * what order and when. A test shapes the SDK profile first, then creates and starts the
 * controller, runs frames of game time, and reads the recorded calls or the controller's own
 * state. The call log, the stored preferences and the controller's events are shared by everything
 * in the process, so tests that repeat a start clean them between rounds. One test exercises only
 * the SDK's seeded fill and another only the rectangle arithmetic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdControllerFixture.h"

namespace adstest {
namespace {

using engine::MediationAdFormat;

class AdControllerStartTest : public AdControllerFixture {
protected:
    // The SDK calls from the ready step on, without the consent and start-up lines.
    static std::vector<std::string> ReadyCalls() {
        // The InitializeSdk entry flips the flag and is itself left out. A log without that entry
        // gives an empty list, and so does one in which nothing follows it.
        std::vector<std::string> out;
        bool ready = false;
        for (const std::string& c : engine::MediationSdk::Calls()) {
            if (c == "InitializeSdk") {
                ready = true;
                continue;
            }
            if (ready) out.push_back(c);
        }
        return out;
    }
};

struct OrderCase {
    int storedSplash;  // "AppOpenSplash" before the launch
    AdController::AdStatus status;
    std::vector<std::string> calls;
};

TEST_F(AdControllerStartTest, TheReadyStepSetsUpTheFormatsInOrderThenTheDebuggerOnlyForTests) {
    const std::string banner = "CreateAdView banner test-banner-unit", mrec = "CreateAdView mrec test-mrec-unit",
                      appOpen = "LoadAd appOpen test-app-open-unit", inter = "LoadAd interstitial test-interstitial-unit",
                      rewarded = "LoadAd rewarded test-rewarded-unit", debugger = "ShowMediationDebugger",
                      pisw = "SetExtraParameter pisw=true";
    // A stored 1 puts the app-open load ahead of the interstitial, and a stored 0 puts it after
    // the rewarded load. Test status adds the debugger just before the extra parameter, which
    // stays last in all four rows.
    const OrderCase cases[] = {
        {1, AdController::AdStatus::Live, {banner, mrec, appOpen, inter, rewarded, pisw}},
        {1, AdController::AdStatus::Test, {banner, mrec, appOpen, inter, rewarded, debugger, pisw}},
        {0, AdController::AdStatus::Live, {banner, mrec, inter, rewarded, appOpen, pisw}},
        {0, AdController::AdStatus::Test, {banner, mrec, inter, rewarded, appOpen, debugger, pisw}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "AppOpenSplash " << c.storedSplash << " status "
                                          << static_cast<int>(c.status));
        // The call log spans rows, so it is cleared first. Otherwise ReadyCalls would start at the
        // first row's InitializeSdk and return the calls of several launches together.
        engine::MediationSdk::Reset();
        engine::MediationSdk::SetProfile(profile_);
        engine::PlayerPrefs::SetInt("AppOpenSplash", c.storedSplash);
        auto* ads = engine::GameObject::Create("AdController")->AddComponent<AdController>();
        ads->adStatus = c.status;
        int additions = 0;
        AdController::maxSdkInitializationAddition.AddListener([&] { ++additions; });
        Run(kFrame);
        ads->StartAdController();
        ads->StartAdController();  // a second start changes nothing
        // The default of -1 tells an unwritten key from a stored 0. The start leaves 1 behind for
        // the next launch, while showsSplashAppOpen still answers from the value found at this
        // launch.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AppOpenSplash", -1), 1);
        EXPECT_EQ(ads->showsSplashAppOpen(), c.storedSplash != 0);
        Run(0.3);  // ready, before any load answered
        EXPECT_EQ(ReadyCalls(), c.calls);
        EXPECT_EQ(additions, 1);
        // The listener refers to this row's counter, which dies with the loop body, so it has to
        // be gone before another row raises the event.
        AdController::RemoveAllStaticListeners();
        // The frame after the destroy lets the object go. A controller still alive would make the
        // next row's one a later copy, and such a copy destroys itself.
        engine::Destroy(&ads->gameObject());
        Run(kFrame);
    }
}

TEST_F(AdControllerStartTest, ALaterCopyDestroysItselfButStillCountsTheLaunch) {
    AdController& first = Start();
    EXPECT_EQ(AdConstants::getGameSession(), 1);
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, where
    // a plain pointer would dangle.
    engine::Ref<AdController> copy(engine::GameObject::Create("AdController")->AddComponent<AdController>());
    Run(kFrame);
    EXPECT_FALSE(copy) << "its whole object is gone";
    EXPECT_EQ(AdController::instance.get(), &first);
    EXPECT_EQ(IAdController::current.get(), &first);
    EXPECT_EQ(AdConstants::getGameSession(), 2);
    EXPECT_EQ(std::count(engine::MediationSdk::Calls().begin(), engine::MediationSdk::Calls().end(),
                         "SetHasUserConsent true"),
              2);
}

TEST_F(AdControllerStartTest, WithoutTheSdkReadyNoFormatIsSetUpAndTheFacadeGoesOnAtOnce) {
    Profile().initializes = false;
    AdController& ads = Start();
    AdsManager& facade = Facade();
    Run(5.0);
    EXPECT_FALSE(ads.isSdkInitialized);
    EXPECT_TRUE(ReadyCalls().empty());
    int completions = 0;
    // No frame runs between the call and the check, so the completion has to come from inside the
    // call. A rewarded request differs: its callback stays unused, because no reward was earned.
    facade.ShowInterstitialAd("Intr_slct_mod", false, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    int rewards = 0;
    facade.ShowRewardedAd("bike_get_env", [&] { ++rewards; });
    ads.ShowAd(AdType::REWARDED, "bike_get_env", [&] { ++rewards; });  // straight to the controller
    Run(1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Showing(), nullptr);
    // Views may still be asked for: nothing happens, nothing breaks.
    ads.ShowBannerAd(BannerAdTypes::NATIVE, "paus_pnl");
    ads.HideBannerAd(BannerAdTypes::BANNER);
    Run(0.5);
    EXPECT_FALSE(engine::GameObject::Find("MRecAd"));
}

TEST_F(AdControllerStartTest, TheRewardedWatchdogFreesAStuckLoadAfterSixtySecondsOfGameTime) {
    Profile().of(MediationAdFormat::Rewarded).loadSeconds = 1000.0;  // the answer never comes
    AdController& ads = Start();
    EXPECT_TRUE(ads.isRewardedAdisbeingLoaded);
    EXPECT_FALSE(ads.IsRewardedAdReadyToLoad());
    // The two runs bracket the limit: the flag still stands 59 s after Start and has fallen by
    // 60.5 s. With an answer due only after 1000 s, nothing but the watchdog can clear it.
    Run(59.0);
    EXPECT_TRUE(ads.isRewardedAdisbeingLoaded);
    Run(1.5);
    EXPECT_FALSE(ads.isRewardedAdisbeingLoaded);
    EXPECT_TRUE(ads.IsRewardedAdReadyToLoad());
}

TEST_F(AdControllerStartTest, TheAppOpenRetryCountIsNeverReset) {
    Profile().of(MediationAdFormat::AppOpen).fill = 0.0;
    Profile().of(MediationAdFormat::AppOpen).loadSeconds = 0.1;
    AdController& ads = Start();
    // With a fill of 0 each load fails after 0.1 s and waits for its retry delay. The listed
    // delays add up to 190 s, and the last 3 s cover the load times, so at least seven failures
    // are counted.
    Run(2.0 + 4 + 8 + 16 + 32 + 64 + 64 + 3);
    EXPECT_GE(ads.appOpenRetryAttempt, 7);
    const int attempts = ads.appOpenRetryAttempt;
    // The delay doubles with the attempt, 2 s for the first and 32 s for the fifth, and stops
    // growing at 64 s.
    EXPECT_FLOAT_EQ(AdController::RetryDelay(attempts), 64.0f);
    EXPECT_FLOAT_EQ(AdController::RetryDelay(1), 2.0f);
    EXPECT_FLOAT_EQ(AdController::RetryDelay(5), 32.0f);
}

TEST_F(AdControllerStartTest, TheSameSeedFillsTheSameLoads) {
    auto fills = [&](std::uint32_t seed) {
        engine::MediationSdk::Reset();
        engine::MediationAdProfile p;
        p.seed = seed;
        p.initSeconds = 0.0;
        p.of(MediationAdFormat::Interstitial).fill = 0.5;
        p.of(MediationAdFormat::Interstitial).loadSeconds = 0.0;
        engine::MediationSdk::SetProfile(p);
        engine::MediationSdk::InitializeSdk();
        Run(kFrame * 2);
        std::string pattern;
        engine::MediationSdk::Events(MediationAdFormat::Interstitial).OnAdLoaded.AddListener(
            [&](const std::string&) { pattern += 'F'; });
        engine::MediationSdk::Events(MediationAdFormat::Interstitial).OnAdLoadFailed.AddListener(
            [&](const std::string&, const std::string&) { pattern += '-'; });
        for (int i = 0; i < 16; ++i) {
            engine::MediationSdk::LoadAd(MediationAdFormat::Interstitial, "u" + std::to_string(i));
            // Loads take no time here, so two frames are enough for an answer before the next
            // request, and the letters keep the order of the loads.
            Run(kFrame * 2);
        }
        return pattern;
    };
    const std::string a = fills(7);
    // Sixteen letters for sixteen loads means each load was answered exactly once.
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(fills(7), a);
    // Both outcomes must occur, or two equal patterns would say nothing about the seed.
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(AdControllerStartTest, TheComputedMediumRectangleIsCentredAndKeptOffItsEdge) {
    auto* ads = engine::GameObject::Create("AdController")->AddComponent<AdController>();
    Run(kFrame);
    ads->MrecPosition = AdController::CustomMrecPos::Bottom;
    // Divided by the scale of 2, the area is 540 by 1000. A 300 wide rectangle leaves 240, half of
    // it on each side, so x is 120. At y 680 the 250 high rectangle ends at 930, which keeps the
    // same 70 from the bottom as the Top case keeps from the top.
    EXPECT_EQ(ads->ComputedMRecPosition(2.0f, 1080.0f, 2000.0f, 50.0f), glm::vec2(120.0f, 680.0f));
    ads->MrecPosition = AdController::CustomMrecPos::Top;
    EXPECT_EQ(ads->ComputedMRecPosition(2.0f, 1080.0f, 2000.0f, 50.0f), glm::vec2(120.0f, 70.0f));
    ads->useBannerHeightForMrecOffset = true;
    EXPECT_FLOAT_EQ(ads->ComputedMRecPosition(2.0f, 1080.0f, 2000.0f, 0.0f).y, 78.0f);
}

}  // namespace
}  // namespace adstest
