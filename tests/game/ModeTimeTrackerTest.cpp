/*
 * Checks how play time in a mode accumulates and turns into milestone events. SwitchMode selects
 * the mode that receives time, engine ticks add scaled time to its total, and a milestone is
 * marked and reported when the total reaches it. The fixture feeds exact half-second frames and
 * records the names passed to the analytics sender, so totals and event order can be compared
 * directly. Further cases cover stopping, long frames, absent senders, duplicate trackers and
 * scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ModeTimeTracker.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "services/AnalyticsSink.h"

namespace {

using Mode = ModeTimeTracker::GameMode;
using Events = std::vector<std::string>;

// Owns the engine and a single tracker, with a sender that accepts each event and stores its name.
// Tests that need a failing sender replace it through AnalyticsSink.
class ModeTimeTrackerTest : public ::testing::Test {
protected:
    ModeTimeTrackerTest() {
        engine::Time::SetMaximumDeltaTime(1000.0f);  // whole minutes in one frame where a case asks
        tracker = engine::GameObject::Create("ModeTimeTracker")->AddComponent<ModeTimeTracker>();
        services::AnalyticsSink::SetSender([this](const std::string& name) {
            sent.push_back(name);
            return true;
        });
    }
    // The sender captures this fixture, so it must be removed before the sent list is destroyed.
    ~ModeTimeTrackerTest() override { services::AnalyticsSink::SetSender(nullptr); }

    // Plays `seconds` of real time in frames of 0.5 s (exact in binary).
    void Play(double seconds) {
        // 180 s becomes 360 ticks. Sums of 0.5 stay exact in float at the sizes used here, which
        // is why totals can be compared with EXPECT_EQ.
        for (int i = 0; i < static_cast<int>(seconds / 0.5 + 0.5); ++i) engine_.Tick(0.5);
    }
    float Total(Mode mode) { return tracker->timeSpentInMode[mode]; }

    engine::Engine engine_;
    ModeTimeTracker* tracker = nullptr;
    Events sent;
};

// City is the mode before any switch, yet the 180 s played here would pass the 2 minute milestone
// if it counted, so the empty list shows that isTracking gates the time.
TEST_F(ModeTimeTrackerTest, StartsEmptyAndAddsNothingUntilAModeIsSwitchedOn) {
    EXPECT_EQ(ModeTimeTracker::Instance.get(), tracker);
    EXPECT_FALSE(tracker->isTracking);
    EXPECT_EQ(tracker->currentMode, Mode::City);
    EXPECT_EQ(tracker->timeSpentInMode.size(), 2u);
    EXPECT_EQ(tracker->triggeredMilestones.size(), 2u);
    EXPECT_TRUE(tracker->triggeredMilestones[Mode::Track].empty());
    Play(180.0);
    EXPECT_EQ(Total(Mode::City), 0.0f);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ModeTimeTrackerTest, EachModeReportsEveryMilestoneOnceInOrderAndNothingPastThirty) {
    // The capture has to exist before SwitchMode, or the start message checked below would be
    // missed.
    engine::LogCapture log;
    tracker->SwitchMode(Mode::Track);
    Play(31.0 * 60.0);
    const Events track = {"Track_Session_2_mint",  "Track_Session_5_mint",  "Track_Session_10_mint",
                          "Track_Session_15_mint", "Track_Session_20_mint", "Track_Session_25_mint",
                          "Track_Session_30_mint"};
    EXPECT_EQ(sent, track);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[ModeTimeTracker] Started tracking Track mode"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[ModeTimeTracker] Milestone reached: Track_Session_25_mint"), 1u);
    // Brings the track total to 51 minutes, well past the last milestone at 30.
    Play(20.0 * 60.0);
    EXPECT_EQ(sent, track);
    EXPECT_EQ(tracker->triggeredMilestones[Mode::Track], (std::vector<float>{2, 5, 10, 15, 20, 25, 30}));

    // City has its own total and its own marks, so it starts from zero and reports 2 minutes even
    // though Track has already done so.
    tracker->SwitchMode(Mode::City);
    Play(2.0 * 60.0);
    EXPECT_EQ(sent.back(), "City_Session_2_mint");
    EXPECT_EQ(sent.size(), track.size() + 1);
}

// 239 frames give 119.5 s, and the next one lands exactly on 120 s. The event is expected on that
// frame, so the comparison must include equality.
TEST_F(ModeTimeTrackerTest, AMilestoneFiresOnTheFrameThatReachesIt) {
    tracker->SwitchMode(Mode::City);
    Play(119.5);
    EXPECT_TRUE(sent.empty());
    Play(0.5);
    EXPECT_EQ(sent, Events{"City_Session_2_mint"});
}

TEST_F(ModeTimeTrackerTest, SwitchingBackContinuesTheModesTotalWithoutRepeatingItsEvents) {
    tracker->SwitchMode(Mode::Track);
    Play(2.0 * 60.0);
    tracker->SwitchMode(Mode::City);
    Play(60.0);
    tracker->SwitchMode(Mode::Track);
    Play(60.0);
    // 120 s before the detour through City plus 60 s after it; a reset on switching would leave
    // 60.
    EXPECT_EQ(Total(Mode::Track), 180.0f);
    EXPECT_EQ(Total(Mode::City), 60.0f);
    EXPECT_EQ(sent, Events{"Track_Session_2_mint"});
    Play(2.0 * 60.0);  // 5 minutes of track in all
    EXPECT_EQ(sent, (Events{"Track_Session_2_mint", "Track_Session_5_mint"}));
}

TEST_F(ModeTimeTrackerTest, StoppedTrackingAddsNothingUntilTheNextSwitch) {
    engine::LogCapture log;
    tracker->SwitchMode(Mode::City);
    Play(60.0);
    tracker->StopTracking();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[ModeTimeTracker] Stopped tracking"), 1u);
    // Ten minutes that must not count. If they did, the last minute would end at 720 s and the 5
    // and 10 minute events would have been sent as well.
    Play(10.0 * 60.0);
    EXPECT_EQ(Total(Mode::City), 60.0f);
    EXPECT_TRUE(sent.empty());
    tracker->SwitchMode(Mode::City);
    Play(60.0);
    EXPECT_EQ(sent, Events{"City_Session_2_mint"});
}

// Each case adds to the same running total: 600 s at scale 0 adds 0, 120 s at 0.5 adds 60, 60 s at
// 0.25 adds 15 and 30 s at 1 adds 30. The sum of 105 s stays below the first milestone at 120 s.
TEST_F(ModeTimeTrackerTest, PlayTimeIsScaledGameTime) {
    struct Case {
        float timeScale;
        double realSeconds;
        float expectedTotal;  // seconds
    };
    const Case cases[] = {{0.0f, 600.0, 0.0f}, {0.5f, 120.0, 60.0f}, {0.25f, 60.0, 15.0f}, {1.0f, 30.0, 30.0f}};
    tracker->SwitchMode(Mode::Track);
    float total = 0.0f;
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        Play(c.realSeconds);
        total += c.expectedTotal;
        EXPECT_FLOAT_EQ(Total(Mode::Track), total) << "scale " << c.timeScale;
    }
    EXPECT_TRUE(sent.empty());  // 105 s of game time
}

TEST_F(ModeTimeTrackerTest, OneLongFrameSendsEveryMilestoneItPassesInOrder) {
    tracker->SwitchMode(Mode::Track);
    Play(4.9 * 60.0);
    ASSERT_EQ(sent, Events{"Track_Session_2_mint"});
    // One frame of 312 s takes the total from 294 s to 606 s, crossing the marks at 300 s and 600
    // s together. It depends on the raised maximum delta time set in the fixture's constructor.
    engine_.Tick((10.1 - 4.9) * 60.0);
    EXPECT_EQ(sent, (Events{"Track_Session_2_mint", "Track_Session_5_mint", "Track_Session_10_mint"}));
}

// Marking does not depend on delivery. The 2 minute event meets no sender and the 5 minute event
// meets one that returns false, so both log an error and stay marked. Once a working sender is
// set, only the 10 minute event arrives.
TEST_F(ModeTimeTrackerTest, WithoutAnAnalyticsManagerAMilestoneIsLoggedMarkedAndNeverSentLater) {
    services::AnalyticsSink::SetSender(nullptr);
    engine::LogCapture log;
    tracker->SwitchMode(Mode::City);
    Play(2.0 * 60.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Milestone reached: City_Session_2_mint"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LumoAnalysisManager instance is null"), 1u);
    EXPECT_EQ(tracker->triggeredMilestones[Mode::City], std::vector<float>{2});

    // A manager that has gone away counts as none.
    services::AnalyticsSink::SetSender([](const std::string&) { return false; });
    Play(3.0 * 60.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LumoAnalysisManager instance is null"), 2u);

    services::AnalyticsSink::SetSender([this](const std::string& name) {
        sent.push_back(name);
        return true;
    });
    Play(5.0 * 60.0);
    EXPECT_EQ(sent, Events{"City_Session_10_mint"});
}

TEST_F(ModeTimeTrackerTest, TheFirstTrackerWinsAndLivesAcrossSceneLoads) {
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<ModeTimeTracker>();
    // One tick is enough for the duplicate to remove its whole object, not just its component.
    engine_.Tick(0.5);
    EXPECT_EQ(ModeTimeTracker::Instance.get(), tracker);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);

    tracker->SwitchMode(Mode::Track);
    Play(60.0);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(3, "Arena", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Arena"));
    Play(60.0);
    // Asserted, not merely expected, because the next check reads through the raw tracker pointer,
    // which would dangle if the load had destroyed it.
    ASSERT_EQ(ModeTimeTracker::Instance.get(), tracker);
    EXPECT_EQ(Total(Mode::Track), 120.0f);
    EXPECT_EQ(sent, Events{"Track_Session_2_mint"});
    // The fixture's destructor does not clear the scene registry, so this test does it itself.
    engine::SceneManager::ClearRegistry();
}

// Needs no fixture because the name is built by a static function. Minutes appear without
// decimals, so 15.0f becomes 15, and a mode value outside the enum, such as 7, falls back to the
// Unknown prefix.
TEST(ModeTimeTrackerNames, EventNamesFollowTheModeAndWholeMinutes) {
    struct Case {
        Mode mode;
        float minutes;
        const char* name;
    } const cases[] = {{Mode::City, 2.0f, "City_Session_2_mint"},    {Mode::City, 15.0f, "City_Session_15_mint"},
                       {Mode::Track, 5.0f, "Track_Session_5_mint"},  {Mode::Track, 30.0f, "Track_Session_30_mint"},
                       {static_cast<Mode>(7), 2.0f, "Unknown_Session_2_mint"}};
    for (const Case& c : cases) EXPECT_EQ(ModeTimeTracker::MilestoneEventName(c.mode, c.minutes), c.name);
}

}  // namespace
