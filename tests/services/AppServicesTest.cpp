// Play-time milestones, the scene-singleton base, the rate-us prompt with the review flow, the
// notification permission's launch rule and the connectivity watch.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/device/OsBridge.h"
#include "platform/sdk/StoreReview.h"
#include "platform/ui/AlertDialog.h"
#include "services/AnalyticsManager.h"
#include "services/AppResumeFlags.h"
#include "services/InappReviewManager.h"
#include "services/InternetCheck.h"
#include "services/LumoSessionAnalyticsManager.h"
#include "services/Lumo_NotificationPermission.h"
#include "services/RateUsPopup.h"
#include "ServicesFixture.h"

namespace {

using servicestest::ServicesFixture;
using Level = engine::LogLevel;

// Adds the device, review and time controls these tests need to the shared services fixture. The
// things it changes are static and outlive a test, so they are put back on the way out.
class AppServices : public ServicesFixture {
protected:
    // Runs before the base fixture's destructor, so the engine still exists while the static state
    // is reset.
    ~AppServices() override {
        engine::OsBridge::Reset();
        engine::StoreReview::Reset();
        engine::Time::SetTimeScale(1.0f);
        services::AppResumeFlags::IsAdWasShowing = false;
    }
    // Steps a quarter of a second at a time, so a timed event may show up to one step late. The
    // tests leave that much slack around their limits.
    void RunSeconds(double seconds) { engine_.RunFor(seconds, 0.25); }

    static void SetReachability(engine::NetworkReachability r) {
        engine::DeviceProfile profile;
        profile.internetReachability = r;
        engine::ApplyDeviceProfile(profile);
    }
};

}  // namespace

// ---- play-time milestones

TEST_F(AppServices, OnlyTheSwitchedOnMilestoneIsSentAfterItsTicksEvenWithTimeStopped) {
    // The manager comes first, because without one the session component logs an error and counts
    // nothing, as the next test shows.
    StartManager();
    int raised = 0;
    // The event is static and the listener holds a reference to a local, so it has to be removed
    // before the test ends.
    const auto id = services::LumoSessionAnalyticsManager::on5minuteMethod.AddListener([&] { ++raised; });
    auto* session = engine::GameObject::Create("Session")->AddComponent<services::LumoSessionAnalyticsManager>();
    session->for5minutes = true;
    engine::Time::SetTimeScale(0.0f);  // a paused game still counts
    RunSeconds(301.0);
    EXPECT_TRUE(StoredNames().empty()) << "no earlier than 301.5 s after the first frame";
    // Brings the total to 302 s, just past the expected 301.5 s.
    RunSeconds(1.0);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Session_5_Minutes"});
    EXPECT_EQ(session->currentMinutes, 5);
    EXPECT_EQ(raised, 1);
    // Takes the session to about 51 minutes. Other milestones pass on the way, but their switches
    // are off, so the store must still hold one event.
    RunSeconds(2800.0);
    EXPECT_EQ(StoredNames().size(), 1u);
    services::LumoSessionAnalyticsManager::on5minuteMethod.RemoveListener(id);
}

TEST_F(AppServices, MilestonesWithoutAManagerLogOnceAndCountNothing) {
    engine::LogCapture log;
    auto* session = engine::GameObject::Create("Session")->AddComponent<services::LumoSessionAnalyticsManager>();
    session->EnableAll();
    RunSeconds(200.0);
    // 200 s covers three one-minute marks, yet the error must appear once and not again at later
    // marks.
    EXPECT_EQ(log.Count(Level::Error, Manager::kNoInstanceError), 1u);
    EXPECT_EQ(session->currentMinutes, 0);
}

TEST_F(AppServices, AMilestoneBeforeTheBackEndIsReadyIsDroppedButStillCounted) {
    // Set before the manager starts, so the back end is unavailable from its first frame.
    Configure(Answer::Unavailable);
    StartManager();
    auto* session = engine::GameObject::Create("Session")->AddComponent<services::LumoSessionAnalyticsManager>();
    session->for1minutes = true;
    RunSeconds(62.0);
    // The minute counter and the sending are separate: the counter reaches 1 while the event is
    // lost.
    EXPECT_EQ(session->currentMinutes, 1);
    EXPECT_TRUE(StoredNames().empty());
}

// ---- scene-singleton base

TEST_F(AppServices, TheSingletonIsFoundOrMadeOnceAndALaterCopyDestroysItself) {
    using services::AnalyticsManager;
    // The scene holds no such object yet, so this call creates one, named after its class.
    AnalyticsManager* made = AnalyticsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "AnalyticsManager");
    EXPECT_EQ(AnalyticsManager::Instance(), made);
    engine::GameObject* copyObject = engine::GameObject::Create("AnalyticsManager (2)");
    copyObject->AddComponent<AnalyticsManager>();
    // A Ref turns false once its object is destroyed, which the raw pointer cannot show.
    engine::Ref<engine::GameObject> copy(copyObject);
    // The copy needs a frame to notice the existing instance and remove itself.
    Tick();
    EXPECT_FALSE(copy);
    EXPECT_EQ(AnalyticsManager::Instance(), made);
    engine::Destroy(&made->gameObject());
    Tick();
    // With the first instance destroyed, the lookup has to make a new one instead of returning the
    // old pointer.
    AnalyticsManager* again = AnalyticsManager::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->TimeSpentAnalytics);
    engine::Destroy(&again->gameObject());
    Tick();
}

// ---- rate-us prompt

namespace {

// The raw pointer is good while the object lives. Tests that expect the popup to close itself look
// at the Ref instead.
struct Popup {
    services::RateUsPopup* popup = nullptr;
    engine::Ref<engine::GameObject> object;
};

// Builds the objects the popup works on, with the children hidden. The component's fields are
// filled before a frame runs, so its first frame already finds them set.
Popup MakePopup() {
    engine::GameObject* root = engine::GameObject::Create("RateUsPopup");
    auto child = [root](const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name, &root->transform());
        o->SetActive(false);
        return o;
    };
    Popup p;
    engine::GameObject* bg = child("RateUsBG");
    engine::GameObject* panel = child("RateUsPanel");
    engine::GameObject* thanks = child("ThankYouPanel");
    std::vector<engine::Ref<engine::GameObject>> stars;
    // The stars share one name and are told apart by their index in the list.
    for (int i = 0; i < 5; ++i) stars.emplace_back(child("Star"));
    p.popup = root->AddComponent<services::RateUsPopup>();
    p.popup->rateUsBG = bg;
    p.popup->rateUsPanel = panel;
    p.popup->thankYouPanel = thanks;
    p.popup->stars = stars;
    p.object = root;
    return p;
}

}  // namespace

TEST_F(AppServices, ThePromptOpensOnItsTimerAndStandsStillWhileUpOrPaused) {
    StartManager();
    Popup p = MakePopup();
    services::LumoRemoteConfig::Rate_us_popup = 30;
    // Half a second short of the 30 s interval; the next second carries it past.
    RunSeconds(29.5);
    EXPECT_FALSE(p.popup->rateUsBG->activeSelf());
    RunSeconds(1.0);
    EXPECT_TRUE(p.popup->rateUsBG->activeSelf());
    EXPECT_TRUE(p.popup->rateUsPanel->activeSelf());
    EXPECT_FALSE(services::RateUsPopup::IsFirstTimeRateUsDisplayed()) << "that waits for a prompt at 60 s or later";
    RunSeconds(100.0);
    // Opening the prompt has put the timer back to zero, and 100 s later it has not moved.
    EXPECT_LT(p.popup->timerCount, 0.01f) << "the timer stands still while the prompt is up";
    p.popup->rateUsBG->SetActive(false);  // the scene's close control
    p.popup->rateUsPanel->SetActive(false);
    engine::Time::SetTimeScale(0.0f);
    // At time scale 0 this is more than three times the 30 s interval, so a timer that ignored the
    // pause would open the prompt.
    RunSeconds(100.0);
    EXPECT_FALSE(p.popup->rateUsBG->activeSelf()) << "paused";
    engine::Time::SetTimeScale(1.0f);
    services::LumoRemoteConfig::Rate_us_popup = 60;
    // The timer starts again from zero after the prompt is closed, so a full 60 s interval is
    // needed. This prompt is late enough to set the first-display flag as well.
    RunSeconds(60.5);
    EXPECT_TRUE(p.popup->rateUsBG->activeSelf());
    EXPECT_TRUE(services::RateUsPopup::IsFirstTimeRateUsDisplayed());
}

TEST_F(AppServices, StarsDecideBetweenThanksAndTheReview) {
    struct Row {
        // The index counts from zero, so 2 is the third star and 3 the fourth, where the path
        // changes from thanks to the review.
        int star;
        const char* event;
        bool rated;
    };
    const Row rows[] = {{0, "Rate_US_Less_Then_4", false}, {2, "Rate_US_Less_Then_4", false},
                        {3, "Rate_US_4_Star", true}, {4, "Rate_US_5_Star", true}};
    StartManager();
    auto* review = controller_->gameObject().AddComponent<services::InappReviewManager>();
    // The popup's route to the review goes through the controller, so the review manager is
    // attached before the rows run.
    controller_->iapInstance = review;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.star);
        Configure(Answer::AvailableAtOnce);  // an empty store
        // A rating is kept in the preferences. Without clearing them, the popup for star 4 would
        // vanish on its first frame, because star 3 was rated in the row before.
        engine::PlayerPrefs::DeleteAll();
        engine::StoreReview::Reset();
        engine::LogCapture log;
        Popup p = MakePopup();
        Tick();
        p.popup->ShowRateUI();
        p.popup->StarClick(row.star);
        p.popup->StarClick(row.star);  // a second click changes nothing
        // The clicked star and those below it light up: a click on index 2 shows 0, 1 and 2 and
        // leaves 3 and 4 dark.
        for (int s = 0; s < 5; ++s) EXPECT_EQ(p.popup->stars[s]->activeSelf(), s <= row.star);
        if (!row.rated) {
            EXPECT_TRUE(StoredNames().empty()) << "only after half a second";
            RunSeconds(0.5);
            EXPECT_FALSE(p.popup->rateUsPanel->activeSelf());
            EXPECT_TRUE(p.popup->thankYouPanel->activeSelf());
            EXPECT_FALSE(services::RateUsPopup::IsRated());
            EXPECT_EQ(engine::StoreReview::requestCount(), 0);
            // After a low rating the popup stays open on the thanks panel, so the row removes it
            // by hand.
            engine::Destroy(p.object.get());
        } else {
            EXPECT_TRUE(services::RateUsPopup::IsRated());
            // Five quarter-second steps, enough to cover the one-second delay before the popup
            // closes.
            RunSeconds(1.25);
            EXPECT_FALSE(p.object) << "closed a second later";
            EXPECT_EQ(engine::StoreReview::launchCount(), 1);
            EXPECT_EQ(log.Count(Level::Info, "Rate Us operation successfull"), 1u);
        }
        Tick();
        // A single stored event also shows that the second click sent nothing.
        EXPECT_EQ(StoredNames(), std::vector<std::string>{row.event});
    }
    // Rated: the next run's popup is gone before its first frame.
    Popup next = MakePopup();
    Tick();
    EXPECT_FALSE(next.object);
}

TEST_F(AppServices, ReviewErrorsAreOnlyLogged) {
    struct Row {
        // Holds the code for the request, the code for the launch, and a flag. In the last row
        // both codes are NoError but the flag is false, and the flow must then log no success.
        engine::StoreReviewScript script;
        const char* line;
    };
    const Row rows[] = {
        {{engine::ReviewErrorCode::PlayStoreNotFound, engine::ReviewErrorCode::NoError, true}, "PlayStoreNotFound"},
        {{engine::ReviewErrorCode::NoError, engine::ReviewErrorCode::ErrorLaunchingFlow, false}, "ErrorLaunchingFlow"},
        {{engine::ReviewErrorCode::NoError, engine::ReviewErrorCode::NoError, false}, nullptr},
    };
    auto* review = engine::GameObject::Create("AdController")->AddComponent<services::InappReviewManager>();
    for (const Row& row : rows) {
        engine::StoreReview::Script(row.script);
        // A fresh capture for each row, so the counts do not include lines from the row before.
        engine::LogCapture log;
        review->showRateMenu();
        RunSeconds(1.0);
        if (row.line) {
            EXPECT_EQ(log.Count(Level::Info, std::string("<color=orange>") + row.line), 1u);
        }
        EXPECT_EQ(log.Count(Level::Info, "successfull"), 0u);
    }
}

// ---- notification permission

TEST_F(AppServices, ThePermissionIsAskedOnTheFirstAndEveryFifthCountedStart) {
    struct Row {
        std::optional<int> level;   // nothing: the bridge cannot read it
        bool levelUnreadable;
        std::optional<engine::PermissionState> state;
        int startCount;
        int endCount;
        int requests;
    };
    using P = engine::PermissionState;
    // Below level 33 nothing is counted or asked. From 33 on the count goes up by one per start,
    // and the request is made when the count beforehand is a multiple of five: 0, 5 and 10 ask, 1
    // does not. An unreadable level leaves the count alone, while an unreadable permission state
    // is counted but not asked.
    const Row rows[] = {
        {32, false, P::Denied, 0, 0, 0},
        {33, false, P::Denied, 0, 1, 1},
        {33, false, P::Denied, 1, 2, 0},
        {33, false, P::Denied, 5, 6, 1},
        {33, false, P::Granted, 5, 6, 0},
        {34, false, P::Denied, 10, 11, 1},
        {std::nullopt, true, P::Denied, 5, 5, 0},
        {33, false, std::nullopt, 5, 6, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startCount);
        engine::DeviceProfile profile;
        profile.osLevel = row.level;
        profile.osLevelUnreadable = row.levelUnreadable;
        profile.permissions[std::string(engine::OsBridge::kPostNotifications)] = row.state;
        // Clears the request count of the previous row, and comes before the new profile is
        // applied so that it does not undo it.
        engine::OsBridge::Reset();
        engine::ApplyDeviceProfile(profile);
        services::Lumo_NotificationPermission::SetPremissionCount(row.startCount);
        services::AppResumeFlags::IsAdWasShowing = false;
        auto* permission = engine::GameObject::Create("Permission")->AddComponent<services::Lumo_NotificationPermission>();
        Tick();
        EXPECT_EQ(services::Lumo_NotificationPermission::PremissionCount(), row.endCount);
        EXPECT_EQ(engine::OsBridge::RequestCount(engine::OsBridge::kPostNotifications), row.requests);
        // The ad flag is raised together with the request, and stays down when nothing is asked.
        EXPECT_EQ(services::AppResumeFlags::IsAdWasShowing, row.requests > 0);
        engine::Destroy(&permission->gameObject());
    }
    // Eleven starts from a fresh install ask three times.
    engine::OsBridge::Reset();
    engine::ApplyDeviceProfile({});
    services::Lumo_NotificationPermission::SetPremissionCount(0);
    // The counts before each start run from 0 to 10, so the requests fall at 0, 5 and 10.
    for (int start = 0; start < 11; ++start) {
        engine::GameObject::Create("Permission")->AddComponent<services::Lumo_NotificationPermission>();
        Tick();
        engine::ApplyDeviceProfile({});  // the player said no: still missing next time
    }
    EXPECT_EQ(services::Lumo_NotificationPermission::PremissionCount(), 11);
    EXPECT_EQ(engine::OsBridge::RequestCount(engine::OsBridge::kPostNotifications), 3);
}

// ---- connectivity watch

TEST_F(AppServices, AConnectionCutRaisesTheAlertUntilItReturns) {
    // The network is up before the component exists, so its first check finds a connection.
    SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* check = engine::GameObject::Create("InternetCheck")->AddComponent<services::InternetCheck>();
    Tick(3);
    EXPECT_FALSE(check->alert);
    EXPECT_TRUE(check->IsInvoking("Internet")) << "one check per frame while online";

    engine::LogCapture log;
    SetReachability(engine::NetworkReachability::NotReachable);
    Tick(2);
    ASSERT_TRUE(check->alert);
    EXPECT_EQ(check->alert->title(), "No Internet Connection");
    EXPECT_EQ(check->alert->message(), "Check Your Internet Connection And Try Again.");
    EXPECT_EQ(check->alert->buttons(), std::vector<std::string>{"OK"});
    // Two frames have passed offline but the line appears once, because the watch stops when the
    // alert opens.
    EXPECT_EQ(log.Count(Level::Info, "No internet connection"), 1u);
    EXPECT_FALSE(check->IsInvoking("Internet")) << "no checks while the alert is up";

    engine::AlertDialog* first = check->alert.get();
    // The button checks the connection again inside the call, so the replacement alert is there
    // without another frame.
    first->Choose(0);  // still offline: a new alert at once
    ASSERT_TRUE(check->alert);
    EXPECT_NE(check->alert.get(), first);
    Tick(2);

    // The network returns before the button is pressed, so the check behind the button succeeds.
    SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // A separate Ref to the open alert, because the component's own field is cleared and could not
    // show that this dialog was destroyed.
    engine::Ref<engine::AlertDialog> second = check->alert;
    second->Choose(0);
    Tick(2);
    EXPECT_TRUE(check->IsInvoking("Internet")) << "back online: the watch resumes";
    EXPECT_FALSE(second) << "the closed alert is gone";
    EXPECT_FALSE(check->alert);
}
