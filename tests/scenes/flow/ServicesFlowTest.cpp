// The services through the real scenes: a launch's events in analytics.db, remote values served
// by a local server taking effect in the next scene, the rate-us prompt and the connectivity
// alert in the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/IAdController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SystemInfo.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/StoreReview.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/ButtonLookup.h"
#include "scenes/FirstScene.h"
#include "services/AdControllerLink.h"
#include "services/AnalyticsSink.h"
#include "services/InappReviewManager.h"
#include "services/InternetCheck.h"
#include "services/LumoAnalysisManager.h"
#include "services/LumoRemoteConfig.h"
#include "services/RateUsPopup.h"
#include "GameProcess.h"
#include "support/LocalHttpServer.h"
#include "support/ProcessRunner.h"
#include "support/WaitFor.h"

namespace {

using scenetest::GameProcess;

// Always has an interstitial, so the facade's own rules decide what happens.
class AlwaysReadyAds : public IAdController {
public:
    // Placements of the interstitials requested through ShowAd, in call order. Nothing is
    // displayed, so an empty list proves that no interstitial was requested.
    std::vector<std::string> shown;
    bool CheckInterTimer() override { return false; }
    bool IsInterstitialAdAvailable() override { return true; }
    void ShowAd(AdType, const std::string& placement) override { shown.push_back(placement); }
    bool IsRewardedAdAvailable() override { return false; }
    // The reward callback is dropped without being called, so no reward can be granted through
    // this double.
    void ShowRewardedAd(std::function<void()>, const std::string&) override {}
    void ShowBannerAd(BannerAdTypes, const std::string&) override {}
    void HideBannerAd(BannerAdTypes) override {}
    void LoadAd(AdType) override {}
};

// The ad controller's part the review needs: it points at the review component on its object.
class ReviewOnlyAdController : public services::AdControllerLink {
public:
    // Does nothing, because the test sets iapInstance and the static instance by hand.
    void StartAdController() override {}
};

// Gives each test its own data folder and local server, and puts the process-wide service state
// back before and after it. Launch points the back ends at both and starts the game, Run advances
// it, and StoredEvents reads back what was recorded.
class ServicesFlow : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    testsupport::LocalHttpServer server_;

    ServicesFlow() {
        // These are statics shared by the tests in this executable, so values left by an earlier
        // test would otherwise show up in this one.
        services::AnalyticsSink::SetSender(nullptr);
        services::LumoRemoteConfig::ResetToDefaults();
        engine::SystemInfo::Reset();
        engine::StoreReview::Reset();
        // An empty JSON object is a successful answer that carries no remote values, so tests that
        // serve nothing else keep the defaults.
        server_.Answer(200, "{}");
    }
    ~ServicesFlow() override {
        // The game goes first, while the back ends its objects may still use are running; only
        // then are those shut down.
        process_.reset();
        engine::RemoteConfigService::Shutdown();
        engine::AnalyticsBackend::Shutdown();
        services::LumoRemoteConfig::ResetToDefaults();
        engine::SystemInfo::Reset();
        engine::Debug::SetFilterLevel(engine::LogLevel::Warning);
    }

    // A launch as the game makes it: the back ends on the data folder and the test server.
    void Launch(bool tutorialDone) {
        // The flag has to be in the folder before the game starts. With IsTutorial at 0 the
        // start-up leads to MainMenu; without it, to Arena. The store is closed again before
        // GameProcess is given the same folder.
        if (tutorialDone) {
            ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path));
            engine::PlayerPrefs::SetInt("IsTutorial", 0);
            engine::PlayerPrefs::Close();
        }
        engine::AnalyticsBackendSettings analytics;
        analytics.dataFolder = folder_.path;
        // Both back ends are configured before GameProcess is built, so the start-up already works
        // with the test folder and the test server.
        engine::AnalyticsBackend::Configure(analytics);
        engine::RemoteConfigSettings remote;
        remote.source = server_.Url("/remote-config");
        engine::RemoteConfigService::Configure(remote);
        GameProcess::WithoutNetworkAppOpenAd();
        process_ = std::make_unique<GameProcess>(folder_.path, scenes::kFirstSceneName);
    }
    // Frames at the game's pace; the network's answers arrive between them.
    void Run(double seconds) {
        // Adding a half rounds to the nearest frame; plain truncation would lose a frame whenever
        // the quotient came out just below a whole number.
        const int frames = static_cast<int>(seconds / GameProcess::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            process_->Tick();
            // Game time advances by ticks, not by the clock, so a long run can finish in very
            // little real time. A millisecond on every 30th frame, starting with the first, lets
            // the server and network threads work.
            if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

    // What analytics.db holds, read through a connection of its own.
    std::vector<std::string> StoredEvents(const std::string& source = "backend") const {
        std::vector<std::string> out;
        // Rows come oldest first, so the last element is the newest event. The limit of 1000
        // counts rows of every source, before the filter below.
        for (const auto& e : engine::AnalyticsEventStore::Open(folder_.path)->Oldest(1000)) {
            // Parameters are appended only when there are some: an event X with {"a":1} reads as X
            // {"a":1}, while one with {} reads as X.
            if (e.source == source) out.push_back(e.name + (e.params == "{}" ? "" : " " + e.params));
        }
        return out;
    }

    // Null until Launch is called. The upload test leaves it so, since it runs the game as a
    // separate process.
    std::unique_ptr<GameProcess> process_;
};

}  // namespace

TEST_F(ServicesFlow, AFirstLaunchStartsTheBackEndWithItsConsentAndRecordsTheTutorial) {
    Launch(false);
    Run(8.5);
    ASSERT_EQ(Active(), "Arena");
    auto* manager = services::LumoAnalysisManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->sendAnalytics);
    const auto consents = engine::AnalyticsEventStore::Open(folder_.path)->Consents();
    ASSERT_EQ(consents.size(), 1u);
    // Compared as text, so the order of the keys matters as well as their values.
    EXPECT_EQ(consents[0],
              R"({"ad_user_data":"granted","analytics_storage":"granted","ad_personalization":"granted","ad_storage":"granted"})");
    EXPECT_EQ(StoredEvents(), std::vector<std::string>{"Tutorial_Start"});
    // The request arrives on another thread, so its arrival is awaited first; the exact count
    // after it then catches a second fetch.
    ASSERT_TRUE(testsupport::WaitFor([&] { return server_.RequestCount() >= 1; }));
    EXPECT_EQ(server_.RequestCount(), 1u) << "one remote fetch, at the end of the start-up";
}

TEST_F(ServicesFlow, MenuTutorialFreeLaunchAndPlayTimeLandInOrder) {
    Launch(true);
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    ASSERT_TRUE(engine::ClickButtonByName("PlayButton"));
    Run(2.2);
    ASSERT_TRUE(engine::ClickButtonByName("TrackModeButton"));
    Run(3.5);
    ASSERT_EQ(Active(), "Arena");
    // The runs so far add up to 14.2 s, which makes 76.2 s in all: past one minute but short of
    // two, so exactly one session event is due.
    Run(62.0);  // past the first minute of the launch
    EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"MainMenu", "Play_btn_Clk", "Mode_Selection_Screen",
                                                        "Track_Mode_Selected", "Session_1_Minutes"}));
}

TEST_F(ServicesFlow, ServedRemoteValuesTakeEffectInTheNextScene) {
    // Set before Launch, because the start-up fetches the values.
    server_.Answer(200, R"({"Inter_timer_ad": 30, "remove_ads_panel": true, "Intr_paus": true})");
    Launch(true);
    // The answer comes from another thread: frames go on until it has been applied.
    for (int i = 0; i < 20000 && services::LumoRemoteConfig::timerAdDelay != 30; ++i) {
        process_->Tick();
        // At least 200 microseconds for each of up to 20000 rounds gives the answer 4 s or more of
        // real time, yet the loop still ends if it never comes.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(services::LumoRemoteConfig::timerAdDelay, 30);
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    ASSERT_TRUE(engine::ClickButtonByName("PlayButton"));
    Run(2.2);
    ASSERT_TRUE(engine::ClickButtonByName("TrackModeButton"));
    Run(3.5);
    ASSERT_EQ(Active(), "Arena");
    AdsManager* facade = AdsManager::instance.get();
    ASSERT_NE(facade, nullptr);
    EXPECT_LE(facade->adBreakTimerCheck, 30.0f) << "the period is the served one";
    // At most 3.5 s have passed since the track button, so a countdown started from 30 in the new
    // scene must still be above 25.
    EXPECT_GT(facade->adBreakTimerCheck, 25.0f);
    // The switch: a due timer interstitial now goes through the ad-break panel.
    auto* ads = engine::GameObject::Create("AdController (test)")->AddComponent<AlwaysReadyAds>();
    IAdController::current = ads;
    // Shortens the wait, as the served period would take about half a minute to run out.
    facade->adBreakTimerCheck = 2.0f;
    Run(4.6);  // two ticks, then the 2 s loading panel
    ASSERT_TRUE(facade->AdBreakPanel);
    EXPECT_TRUE(facade->AdBreakPanel->activeSelf());
    EXPECT_TRUE(ads->shown.empty()) << "the break asks before it shows";
    // The static pointer outlives the scene that owns the double, so it is cleared before the game
    // is torn down.
    IAdController::current = nullptr;
}

TEST_F(ServicesFlow, TheMenuAsksForARatingOnItsTimerAndFiveStarsOpenTheReview) {
    Launch(true);
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    engine::GameObject* adObject = engine::GameObject::Find("AdController");
    ASSERT_NE(adObject, nullptr);
    auto* controller = adObject->AddComponent<ReviewOnlyAdController>();
    controller->iapInstance = adObject->GetComponent<services::InappReviewManager>();
    services::AdControllerLink::instance = controller;
    // This check and the next bracket the timer: no prompt after 59 s, a prompt by 60.5 s.
    Run(59.0);
    EXPECT_FALSE(engine::GameObject::Find("RateUsPanel"));
    Run(1.5);
    ASSERT_TRUE(engine::GameObject::Find("RateUsPanel")) << "the prompt after 60 s";
    ASSERT_TRUE(engine::ClickButtonByName("StarButton5"));
    Run(1.5);
    EXPECT_FALSE(engine::GameObject::Find("RateUsCanvas")) << "closed a second after the rating";
    EXPECT_TRUE(services::RateUsPopup::IsRated());
    // The count starts from the Reset in the constructor, so 1 means that this rating opened the
    // review exactly once.
    EXPECT_EQ(engine::StoreReview::launchCount(), 1);
    EXPECT_EQ(StoredEvents().back(), "Rate_US_5_Star");
}

TEST_F(ServicesFlow, ACutConnectionRaisesTheAlertUntilItReturns) {
    Launch(true);
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    engine::DeviceProfile offline;
    offline.internetReachability = engine::NetworkReachability::NotReachable;
    engine::ApplyDeviceProfile(offline);
    Run(0.1);
    auto* check = engine::GameObject::Find("InternetCheck")->GetComponent<services::InternetCheck>();
    ASSERT_TRUE(check->alert);
    EXPECT_EQ(check->alert->title(), "No Internet Connection");
    // Kept for comparison, to tell a newly raised dialog from the first one simply staying open.
    engine::Ref<engine::AlertDialog> first = check->alert;
    ASSERT_TRUE(engine::ClickButtonByName("AlertButton0"));  // OK while still offline
    Run(0.1);
    ASSERT_TRUE(check->alert) << "shown again at once";
    EXPECT_NE(check->alert.get(), first.get());
    engine::DeviceProfile online;
    online.internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::ApplyDeviceProfile(online);
    // No frame runs between the reconnection and this press, so it answers the second dialog, and
    // the check that follows finds the connection back.
    ASSERT_TRUE(engine::ClickButtonByName("AlertButton0"));
    Run(0.5);
    EXPECT_FALSE(check->alert);
    // The check must stay scheduled after the alert closes, or a later cut would go unnoticed.
    EXPECT_TRUE(check->IsInvoking("Internet"));
}

// Runs the real executable as a child process, so the settings reach it through a config file and
// the results are read from the server and the data folder.
TEST_F(ServicesFlow, TheGameUploadsItsEventsToTheConfiguredAddress) {
    std::mutex mutex;
    std::vector<std::string> names;
    std::set<std::string> ids;
    server_.SetHandler([&](const httplib::Request& q, httplib::Response& r) {
        if (q.method == "GET") {
            r.status = 200;
            r.set_content(R"({"Intr_paus": true})", "application/json");
            return;
        }
        auto body = nlohmann::json::parse(q.body, nullptr, false);
        // The handler runs on the server's threads while the test body reads the same containers,
        // so both sides take the lock.
        std::lock_guard lock(mutex);
        for (const auto& e : body["events"]) {
            // The vector keeps order and repeats while the set drops repeats: ids a, b, b would
            // give three names but two ids, which the size comparison below detects.
            names.push_back(e["name"].get<std::string>());
            ids.insert(e["id"].get<std::string>());
        }
        r.status = 200;
    });
    // Starts from the project's own config and replaces just the two addresses, so the other
    // settings are the ones the game normally runs with.
    nlohmann::json config = nlohmann::json::parse(testsupport::ReadFile(std::string(BIKE_SOURCE_DIR) + "/config/game.json"));
    config["analytics"]["uploadUrl"] = server_.Url("/events");
    config["remoteConfig"]["source"] = server_.Url("/remote-config");
    const auto configFile = folder_.Write("game.json", config.dump());
    auto r = testsupport::RunProcess(BIKEGAME_EXE, {"--headless", "--seconds", "2", "--data-dir", folder_.path.string(),
                                                     "--config", configFile.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::lock_guard lock(mutex);
    // The attribution start-up's records went out first, in order.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"setAppStoreType", "connect", "subscribeMediationImpressions"}));
    EXPECT_EQ(ids.size(), names.size()) << "each event once";
    // Whatever is still stored was never taken by the server: rows go only after acceptance.
    for (const auto& e : engine::AnalyticsEventStore::Open(folder_.path)->Oldest(1000)) {
        // The stored eventId is compared with the id sent in the upload; one found on both sides
        // would be a row kept after the server had accepted it.
        EXPECT_EQ(ids.count(e.eventId), 0u) << e.name;
    }
}
