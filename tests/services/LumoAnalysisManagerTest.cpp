// The analytics manager: the back-end start-up in each outcome, the gate on sends, ad kinds,
// paid impressions and push messages.
#include <gtest/gtest.h>

#include "platform/sdk/AdImpression.h"
#include "ServicesFixture.h"

namespace {

using servicestest::ServicesFixture;
using Manager = services::LumoAnalysisManager;
using Level = engine::LogLevel;

// Adds nothing to the shared fixture; StartManager, Configure and controller_ used below come from
// there.
class AnalyticsManager : public ServicesFixture {};

}  // namespace

TEST_F(AnalyticsManager, AvailableBackEndStartsWithItsConsentThenTheAdController) {
    engine::LogCapture log;
    int raised = 0;
    // The object is built by hand instead of through StartManager, because the consent and the
    // listener must be set before the first frame starts the manager.
    engine::GameObject* object = engine::GameObject::Create("AdController");
    auto* controller = object->AddComponent<servicestest::FakeAdController>();
    auto* manager = object->AddComponent<Manager>();
    manager->adController = controller;
    // Only one of the four consent entries is denied, so the exact text below shows that this
    // field reaches ad_personalization and leaves the other three granted.
    manager->consentAdPersonalization = engine::ConsentStatus::Denied;
    manager->OnFirebaseInitialized.AddListener([&] {
        ++raised;
        EXPECT_TRUE(manager->sendAnalytics);
        EXPECT_EQ(controller->starts, 0) << "listeners run in the order added; this one came before the first frame";
    });
    // Start-up needs fewer frames than this; the extra ones would show a second raise or a second
    // controller start, as both counts must stay at 1.
    Tick(3);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(controller->starts, 1);
    EXPECT_TRUE(manager->sendAnalytics);
    EXPECT_TRUE(engine::AnalyticsBackend::crashlyticsCollectionEnabled());
    const auto consents = engine::AnalyticsBackend::Store().Consents();
    // Exactly one consent record may be sent, and the check must stop the test before the index
    // below if there is none.
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_EQ(consents[0], R"({"ad_user_data":"granted","analytics_storage":"granted","ad_personalization":"denied","ad_storage":"granted"})");
    EXPECT_EQ(log.Count(Level::Info, "Checking Dependencies"), 1u);
    EXPECT_EQ(log.Count(Level::Info, "=================> Firebase Initialized Successfully =================>"), 1u);
    EXPECT_EQ(engine::AnalyticsBackend::TokenReceived.listenerCount(), 1u);
}

TEST_F(AnalyticsManager, EveryOtherOutcomeStillStartsTheAdsButSendsNothing) {
    struct Row {
        Answer answer;
        const char* failureLine;  // logged, or null
    };
    const Row rows[] = {
        {Answer::Unavailable, "=================> Firebase Initialization Failed =================>"},
        {Answer::Fault, nullptr},  // the error is swallowed without a line
    };
    for (const Row& row : rows) {
        // Sets the back end's answer before the manager starts, since the answer is read during
        // start-up.
        Configure(row.answer);
        engine::LogCapture log;
        // Without this, the second row's manager could be taken for a later copy of the first, and
        // a later copy destroys its own object.
        Manager::Instance = nullptr;
        Manager& manager = StartManager();
        Tick(2);
        // The ads start even though analytics failed. The count is 1 again in the second row, so
        // it belongs to the controller made for that row.
        EXPECT_EQ(controller_->starts, 1);
        EXPECT_FALSE(manager.sendAnalytics);
        EXPECT_TRUE(engine::AnalyticsBackend::crashlyticsCollectionEnabled()) << "switched on for every answer";
        // The text is only the middle of the full success line, so the count matches on a part of
        // the line.
        EXPECT_EQ(log.Count(Level::Info, "Firebase Initialized Successfully"), 0u);
        if (row.failureLine) EXPECT_EQ(log.Count(Level::Info, row.failureLine), 1u);
        else EXPECT_EQ(log.Count(Level::Info, "Firebase Initialization Failed"), 0u);
        EXPECT_EQ(engine::AnalyticsBackend::MessageReceived.listenerCount(), 0u) << "push handlers not subscribed";
        // Calls the manager directly, so the closed gate inside it is what keeps the store empty,
        // not a missing instance.
        manager.CustomEvent("MainMenu");
        EXPECT_TRUE(StoredNames().empty());
        // The object is removed and a frame run before the next row, so that two managers never
        // live side by side here.
        engine::Destroy(&manager.gameObject());
        Tick();
    }
}

TEST_F(AnalyticsManager, EventsBeforeTheBackEndIsReadyAreDroppedForGood) {
    // The answer comes one frame late, which opens a window where the manager exists but may not
    // send yet.
    Configure(Answer::AvailableNextFrame);
    engine::LogCapture log;
    Manager& manager = StartManager();
    EXPECT_FALSE(manager.sendAnalytics);
    services::AnalyticsSink::CustomEvent("MainMenu");  // game code's road
    Tick(2);
    ASSERT_TRUE(manager.sendAnalytics);
    services::AnalyticsSink::CustomEvent("Play_btn_Clk");
    manager.CustomEvent("Track_Mode_Selected");
    // The exact list proves two things: the sink and the direct call end in the same store, and
    // the early MainMenu was not queued and sent once the gate opened.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Play_btn_Clk", "Track_Mode_Selected"}));
    EXPECT_EQ(log.Count(Level::Info, "Lumo_Firebase_Play_btn_Clk"), 1u);
    EXPECT_EQ(log.Count(Level::Info, "Lumo_Firebase_MainMenu"), 0u);
}

TEST_F(AnalyticsManager, WithoutAManagerASendCostsOneErrorLine) {
    engine::LogCapture log;
    Manager::Instance = nullptr;
    services::AnalyticsSink::CustomEvent("MainMenu");
    EXPECT_EQ(Manager::instance(), nullptr);
    // Two lines come from two lookups: one inside the sink's send and one from the direct
    // instance() call above.
    EXPECT_EQ(log.Count(Level::Error, Manager::kNoInstanceError), 2u);
    EXPECT_TRUE(StoredNames().empty());
}

TEST_F(AnalyticsManager, AdKindsMapToTheirTextsUnderTheEngineService) {
    Manager& manager = StartManager();
    // Both loops run past the named kinds on purpose. They make 5 + 9 = 14 calls, of which 11 give
    // a text and 3 stay silent.
    for (int kind = 0; kind <= 4; ++kind) manager.AdAnalysis(static_cast<BannerAdTypes>(kind));
    for (int kind = 0; kind <= 8; ++kind) manager.AdAnalysis(static_cast<AdType>(kind));
    std::vector<std::string> kinds;
    const std::string version = engine::SystemInfo::applicationVersion();
    for (const auto& e : Stored()) {
        ASSERT_EQ(e.source, "engine");
        ASSERT_EQ(e.name, "Ads_Analysis");
        ASSERT_EQ(e.params.size(), 1u) << "exactly one entry, keyed by the version";
        // The application version is the key and the ad kind the value; at() throws if the entry
        // is keyed by anything else.
        kinds.push_back(e.params.at(version).get<std::string>());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"ad_banner", "ad_adaptive_banner", "ad_native", "ad_static",
                                               "ad_interstitial", "ad_rewarded", "ad_rewarded_interstitial",
                                               "ad_no_reward", "ad_app_open", "ad_app_open_max",
                                               "ad_limited_interstitial"}))
        << "IDLE_NATIVE and values out of range report nothing";
}

TEST_F(AnalyticsManager, TheAnalyticsTypeDecidesWhereAdReportsGo) {
    struct Row {
        Manager::AnalyticsType type;
        std::vector<std::string> stored;  // "source:name"
        std::size_t noAnalyticsLines;
    };
    // ENGINE takes only the ad kind and FIREBASE only the paid impression, so each stores one
    // event out of two calls. NONE logs one line per call, hence 2, while the remaining types drop
    // both calls without a line.
    const Row rows[] = {
        {Manager::AnalyticsType::ENGINE, {"engine:Ads_Analysis"}, 0},
        {Manager::AnalyticsType::FIREBASE, {"backend:ad_impression"}, 0},
        {Manager::AnalyticsType::FACEBOOK, {}, 0},
        {Manager::AnalyticsType::NONE, {}, 2},
        {Manager::AnalyticsType::FIREBASE_AND_GAMEANALYTICS, {}, 0},
    };
    Manager& manager = StartManager();
    const engine::AdImpressionRecord impression{"unit-7", "INTER", "network-x", 0.0125};
    for (const Row& row : rows) {
        // The manager was started once and stays ready; only the store and the type change between
        // rows.
        Configure(Answer::AvailableAtOnce);  // an empty store per row
        engine::LogCapture log;
        manager.analyticsType = row.type;
        manager.AdAnalysis(AdType::INTERSTITIAL);
        manager.PaidAdAnalytics("unused", impression);
        std::vector<std::string> stored;
        for (const auto& e : Stored()) stored.push_back(e.source + ":" + e.name);
        EXPECT_EQ(stored, row.stored) << static_cast<int>(row.type);
        EXPECT_EQ(log.Count(Level::Info, "No analytics sent"), row.noAnalyticsLines);
    }
}

TEST_F(AnalyticsManager, APaidImpressionCarriesItsSixParametersInOrder) {
    engine::LogCapture log;
    Manager& manager = StartManager();
    manager.analyticsType = Manager::AnalyticsType::FIREBASE;
    manager.adPlatformName = "mediation";
    // The platform comes from adPlatformName and the currency from the manager, as the record
    // holds only unit, format, network and revenue. The empty first argument leaves no trace in
    // the parameters.
    manager.PaidAdAnalytics("", {"unit-7", "REWARDED", "network-x", 0.0125});
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].params.dump(),
              R"({"ad_platform":"mediation","ad_source":"network-x","ad_unit_name":"unit-7","ad_format":"REWARDED","value":0.0125,"currency":"USD"})");
    bool lineStartsWithName = false;
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // for a prefix; one matching line is enough.
    for (const auto& line : log.Lines()) lineStartsWithName |= line.text.rfind("ad_impression", 0) == 0;
    EXPECT_TRUE(lineStartsWithName);
}

TEST_F(AnalyticsManager, PushMessagesAreLoggedAndTheTokenNever) {
    StartManager();
    // The capture opens after start-up, so the exact list below holds only lines from the push
    // handlers.
    engine::LogCapture log;
    engine::AnalyticsBackend::DeliverToken("secret-token-123");
    // An empty message must give its one opening line and no title, body or data heading.
    engine::AnalyticsBackend::DeliverMessage({});
    engine::PushMessage full;
    // The line break in the body has to become a space; otherwise message text could pass for a
    // log line of its own.
    full.notification = engine::PushNotification{"Ride", "New bike\nforged line"};
    // The keys are given as b then a and expected in that order, so sorting them would fail the
    // test.
    full.data = {{"b", "2"}, {"a", "1"}};
    engine::AnalyticsBackend::DeliverMessage(full);
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    EXPECT_FALSE(log.Contains("secret-token-123"));
    EXPECT_EQ(lines, (std::vector<std::string>{"Received Registration Token", "Received a new message",
                                               "Received a new message", "Title: Ride", "Body: New bike forged line",
                                               "Message data:", "b: 2", "a: 1"}));
}

TEST_F(AnalyticsManager, ALaterCopyDestroysItsObjectAndTheFirstStartsOnce) {
    Manager& first = StartManager();
    engine::GameObject* second = engine::GameObject::Create("AdController (copy)");
    auto* copyController = second->AddComponent<servicestest::FakeAdController>();
    auto* copy = second->AddComponent<Manager>();
    copy->adController = copyController;
    // The handle is taken while the object still exists and turns false once it is destroyed. The
    // raw pointers second, copy and copyController must not be used after the frames below.
    engine::Ref<engine::GameObject> secondRef(second);
    Tick(2);
    EXPECT_FALSE(secondRef) << "the whole object is gone";
    EXPECT_EQ(Manager::Instance.get(), &first);
    // controller_ belongs to the first manager, so the copy's arrival has not started its ads a
    // second time.
    EXPECT_EQ(controller_->starts, 1);
    EXPECT_TRUE(first.sendAnalytics);
}

TEST_F(AnalyticsManager, WithoutAnAdControllerTheStartUpEndsWithAWarning) {
    engine::LogCapture log;
    // Passing false leaves the manager without a controller. That costs only the warning: the gate
    // for sends opens all the same.
    Manager& manager = StartManager(false);
    EXPECT_TRUE(manager.sendAnalytics);
    EXPECT_EQ(log.Count(Level::Warning, "no ad controller"), 1u);
}
