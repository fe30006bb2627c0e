// The second network's app-open ad in headless scenarios: the first load shows at once, a
// return to the foreground shows a fresh ad and not one 4 hours old, the first-run key, the
// reloads and the country gate.
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"
#include "ads/AppOpenAdMobManager.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdNetworkAppOpenAd.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using adstest::AdNetworkFixture;
using engine::AdNetworkAppOpenAd;
using engine::AdNetworkFormat;
using engine::AppState;
using engine::LogLevel;

// The manager is created by each test and not by the constructor, because the stored first-run
// key, the country gate and a scripted load have to be set before it exists.
class AppOpenAdMobManagerTest : public AdNetworkFixture {
protected:
    // The first-run key is read and written by the time this returns, before any frame, so a test
    // that wants a later run must store AdmobOpenAds first. The two fields set here are in place
    // before the first frame.
    AppOpenAdMobManager& Manager(bool skipFirstSession = false) {
        auto* m = engine::GameObject::Create("AppOpenAdMobManager")->AddComponent<AppOpenAdMobManager>();
        m->skipFirstSession = skipFirstSession;
        m->adUnitId = "network-app-open";
        manager_ = m;
        return *m;
    }
    bool Showing() const { return AdNetworkAppOpenAd::Showing() != nullptr; }
    // Runs until the ad on screen has closed by itself (headless) and the next one loaded.
    void WatchToTheEnd() {
        // An ad stays up for 4 s, which is 80 frames, far below the helper's limit. The three
        // extra frames let the reload after the close be answered.
        ASSERT_TRUE(FrameUntil([&] { return !Showing(); }));
        Frame(3);
    }
    void ReturnToForeground() {
        // Both notices go out before a frame runs. The two frames that follow give the manager
        // time to react and the ad time to open.
        engine::Application::NotifyPause(true);
        engine::Application::NotifyPause(false);
        Frame(2);
    }
    // Counts log lines, so ads that have already closed are included.
    int Shows() const { return static_cast<int>(log_.Count(LogLevel::Info, " Vosk Showing app open ad.")); }

    AppOpenAdMobManager* manager_ = nullptr;
};

TEST_F(AppOpenAdMobManagerTest, TheFirstLoadShowsAtOnceAndAReturnToTheForegroundShowsTheNextAd) {
    AppOpenAdMobManager& m = Manager();
    EXPECT_EQ(m._adUnitId, AppOpenAdMobManager::kTestAppOpenUnit) << "a test build loads the test unit";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("AdmobOpenAds"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdmobOpenAds"), 1);
    // This comes to 5 + 4 = 9 frames, or 0.45 s: enough for start-up and the load, and well short
    // of the ad's 4 s.
    Frame(static_cast<int>(0.25 / adstest::kFrame) + 4);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits behind the ad";
    EXPECT_EQ(log_.Count(LogLevel::Info, "App open ad recorded an impression."), 1u);
    EXPECT_EQ(ForwardedImpressions(), 1);

    WatchToTheEnd();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // One close writes this line twice, so the count of 2 still stands for a single ad.
    EXPECT_EQ(log_.Count(LogLevel::Info, "App open ad full screen content closed."), 2u);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Loading the app open ad."), 2u) << "a close loads the next ad";
    EXPECT_FALSE(Showing()) << "the reloaded ad waits for the foreground";
    EXPECT_EQ(log_.Count(LogLevel::Info, " Vosk  App State changed to : "), 0u) << "its own ad is no trip to the background";

    ReturnToForeground();
    EXPECT_EQ(log_.Count(LogLevel::Info, " Vosk  App State changed to : Background"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Info, " Vosk  App State changed to : Foreground"), 1u);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Shows(), 2);
    WatchToTheEnd();
    EXPECT_EQ(ForwardedImpressions(), 2);
}

TEST_F(AppOpenAdMobManagerTest, AnAdFourHoursOldIsNeitherShownNorReplaced) {
    // Must precede Manager, which decides at creation whether this is the first run.
    engine::PlayerPrefs::SetInt("AdmobOpenAds", 1);  // not the first run
    AppOpenAdMobManager& m = Manager(true);
    EXPECT_FALSE(m.isFirstSession);
    Frame(10);
    WatchToTheEnd();  // shown at once despite skipFirstSession: this is not the first run
    ASSERT_TRUE(m.appOpenAd);
    // The clock moves only when the test moves it, so the edge can be hit exactly: an ad aged
    // 3:59:59 is available, and one aged exactly 4 hours is not.
    now_ += std::chrono::hours(4) - std::chrono::seconds(1);
    EXPECT_TRUE(m.IsAdAvailable());
    now_ += std::chrono::seconds(1);
    EXPECT_FALSE(m.IsAdAvailable());
    // Kept to show that the manager still holds the very same ad after the return. The two load
    // lines are the first load and the reload after its close, so the return added none.
    const auto stale = m.appOpenAd;
    ReturnToForeground();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(m.appOpenAd, stale);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Loading the app open ad."), 2u);
}

TEST_F(AppOpenAdMobManagerTest, OnTheFirstRunSkipFirstSessionKeepsTheFirstAdForTheForeground) {
    AppOpenAdMobManager& m = Manager(true);
    EXPECT_TRUE(m.isFirstSession);
    Frame(10);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(m.IsAdAvailable());
    ReturnToForeground();
    EXPECT_TRUE(Showing());
}

TEST_F(AppOpenAdMobManagerTest, FailuresAreLoggedAFailedLoadIsNotRetriedAndAFailedShowReloads) {
    // The script applies to one load only and the manager begins loading by itself, so it has to
    // be in place before Manager is called.
    engine::AdNetworkSdk::ScriptNextLoad(AdNetworkFormat::AppOpen, {false, std::nullopt, "No fill."});
    AppOpenAdMobManager& m = Manager();
    Frame(10);
    EXPECT_EQ(log_.Count(LogLevel::Info, "app open ad failed to load an ad : Code: 3"), 1u);
    // Another 5 s of frames in which a retry would show up as a second load line.
    Frame(100);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Loading the app open ad."), 1u);
    m.ShowAppOpenAd();
    EXPECT_EQ(log_.Count(LogLevel::Error, "Vosk App open ad is not ready yet."), 1u);

    // A show that fails (the first ad that loads shows at once): the error twice, then a new ad.
    auto profile = engine::AdNetworkSdk::Profile();
    // Only the display error changes. The zero load time is kept, so the load, the failed show and
    // the reload all fit into four frames.
    profile.of(engine::MediationAdFormat::AppOpen).displayError = "INTERNAL_ERROR";
    engine::AdNetworkSdk::SetProfile(profile);
    m.LoadAppOpenAd();
    Frame(4);
    EXPECT_EQ(log_.Count(LogLevel::Error, "App open ad failed to open full screen content with error : "), 2u);
    // The three loads are the scripted failure, the one asked for by hand, and the reload after
    // the failed show.
    EXPECT_EQ(log_.Count(LogLevel::Info, "Loading the app open ad."), 3u);
    EXPECT_FALSE(Showing());
}

TEST_F(AppOpenAdMobManagerTest, TheCountryGateHoldsEveryShow) {
    // Closed before creation: no app-state handler and no start-up.
    CountryCheck::CountryChecker::russiaCountry = true;
    Manager();
    Frame(10);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Loading the app open ad."), 0u);
    ReturnToForeground();
    EXPECT_EQ(log_.Count(LogLevel::Info, " Vosk  App State changed to : "), 0u);
    EXPECT_FALSE(Showing());

    // Closed after the ad loaded: the handler stays but refuses to show.
    CountryCheck::CountryChecker::russiaCountry = false;
    // The first manager is not destroyed here. It registered no app-state handler, so the single
    // Foreground line below comes from this one alone.
    AppOpenAdMobManager& late = Manager();
    Frame(10);
    WatchToTheEnd();
    ASSERT_TRUE(late.IsAdAvailable());
    CountryCheck::CountryChecker::russiaCountry = true;
    ReturnToForeground();
    EXPECT_EQ(log_.Count(LogLevel::Info, " Vosk  App State changed to : Foreground"), 1u);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Shows(), 1);

    // This copy shares ownership, so the ad object can still be asked about after the manager is
    // gone.
    const auto ad = late.appOpenAd;
    engine::Destroy(&late.gameObject());
    Frame(2);
    EXPECT_TRUE(ad->destroyed()) << "the manager's ad goes with it";
}

}  // namespace
