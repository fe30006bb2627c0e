// Police chases in the real city, played through the bike's controls: speeding starts one, a
// rider who keeps going survives it and then has a cooldown, one who stops is caught once,
// getting off ends it; and the police car finds the bike through the streets from every
// spawn point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIVehicleController.h"
#include "ai/TargetPursuit.h"
#include "ai/WaypointSystem.h"
#include "game/PoliceHandler.h"
#include "game/SoundManager.h"
#include "game/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/math/Rotation.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "scenes/VehicleSummary.h"
#include "CityRide.h"

namespace {

// Matches GameProcess::kFrame, which is 1/60 s, so the loops here count simulated time and not
// wall time: 20 * kPerSecond is 1200 ticks, or 20 s of play.
constexpr int kPerSecond = 60;

class ChaseFlowTest : public scenetest::CityRide {
protected:
    // Looked up anew on every call, because Restart() builds another game and a reference kept
    // across it would point into the old one.
    static PoliceHandler& Police() { return *Game().PoliceHandler; }
    static engine::GameObject& Car() { return *Police().PoliceCar; }

    // The police car as the headless summary lists it.
    static scenes::VehicleRecord CarRecord() {
        // The summary lists the car while it is inactive too, so the tests can read `active`
        // before and after a chase. A missing car records a failure and yields a default record,
        // so the calling test runs on.
        for (const scenes::VehicleRecord& v : scenes::ActiveSceneVehicles()) {
            if (v.name == "PoliceCar") return v;
        }
        ADD_FAILURE() << "no PoliceCar among the vehicles";
        return {};
    }
    // The source also has to hold the siren clip, so other music playing on it does not count.
    static bool SirenPlaying() {
        SoundManager* sound = SoundManager::Instance.get();
        return sound && sound->MusicSource && sound->MusicSource->isPlaying() &&
               sound->MusicSource->clip() == sound->PoliceSiren;
    }

    // Full throttle along the start street until the bike's speeding starts a chase; the
    // bike's position at that frame is kept.
    bool SpeedUntilChase() {
        for (int frame = 0; frame < 20 * kPerSecond; ++frame) {
            // The target is set 50 m along +x from wherever the bike now is, so it is not reached
            // and the bike keeps that heading at full throttle.
            RideToward(bike_->transform().position() + glm::vec3(50.0f, 0.0f, 0.0f));
            Tick();
            // Checked straight after the tick, so the position kept is the bike's at the end of
            // the frame in which the chase began.
            if (Police().isChasing) {
                chaseStartedAt_ = bike_->transform().position();
                return true;
            }
        }
        return false;
    }

    // A lap of crossings at full speed, braking before each corner: north up the first street
    // east of the start, then round the ring road.
    void RideLoop(int frames) {
        // The first two corners lead from the start to the ring road, and the last four are the
        // ring itself.
        static const std::vector<glm::vec3> corners = {{41, 0, -41},  {41, 0, 205},  {-205, 0, 205},
                                                       {-205, 0, -205}, {205, 0, -205}, {205, 0, 205}};
        for (int frame = 0; frame < frames && !Game().IsGameOver; ++frame) {
            // Progress lives in next_, not in the call, so calling RideLoop(1) repeatedly rides
            // the same lap as one long call while the caller looks at the state between frames.
            const glm::vec3 at = bike_->transform().position();
            if (glm::length(glm::vec2(corners[next_].x - at.x, corners[next_].z - at.z)) < 6.0f) {
                // After the last corner the index goes back to 2, not 0, so the bike stays on the
                // ring and does not cut back to the first street.
                next_ = next_ + 1 < corners.size() ? next_ + 1 : 2;
            }
            const glm::vec3 corner = corners[next_];
            const float left = glm::length(glm::vec2(corner.x - at.x, corner.z - at.z));
            const float v = BikeSpeed();
            // Braking distance from v² - u² = 2ad with a deceleration of 4 m/s², plus 12 m to
            // spare. At 20 m/s that is (400 - 144) / 8 + 12 = 44 m before the corner; at or below
            // kCornerSpeed the bike does not brake.
            const bool braking = v > kCornerSpeed && left < (v * v - kCornerSpeed * kCornerSpeed) / 8.0f + 12.0f;
            RideToward(corner, !braking);
            Brake(braking);
            Tick();
            topSpeed_ = std::max(topSpeed_, v);
        }
    }

    static constexpr float kCornerSpeed = 12.0f;  // (m/s)
    glm::vec3 chaseStartedAt_{0.0f};
    std::size_t next_ = 0;
    float topSpeed_ = 0.0f;
};

TEST_F(ChaseFlowTest, SpeedingSendsTheCarFromTheNearestSpawnPointFartherThan15mWithTheSiren) {
    ASSERT_TRUE(GetOnFreeBike());
    EXPECT_FALSE(CarRecord().active);
    ASSERT_TRUE(SpeedUntilChase());

    std::vector<glm::vec3> spawns;
    for (const auto& point : Police().PoliceSpawnPoints) spawns.push_back(point->position());
    ASSERT_EQ(spawns.size(), 8u);
    // The expected point comes from the handler's own chooser, fed the bike's position at the
    // start of the chase. A negative index would mean no choice, so it is ruled out before it is
    // used as a subscript.
    const int expected = PoliceHandler::ChooseSpawnPoint(spawns, chaseStartedAt_, 15.0f);
    ASSERT_GE(expected, 0);
    EXPECT_GT(glm::distance(spawns[static_cast<std::size_t>(expected)], chaseStartedAt_), 15.0f);
    const scenes::VehicleRecord car = CarRecord();
    EXPECT_TRUE(car.active);
    EXPECT_TRUE(car.ai);
    // Only the frame that started the chase has run, so the car must still be within a metre of
    // its spawn point.
    EXPECT_LT(glm::distance(car.position, spawns[static_cast<std::size_t>(expected)]), 1.0f);

    EXPECT_EQ(Police().ViolationText->text, "Traffic Violation: Overspeeding");
    EXPECT_TRUE(Police().ViolationText->gameObject().activeInHierarchy());
    EXPECT_TRUE(Police().PoliceUI->activeInHierarchy());
    // The siren plays on the music source, so this first confirms that the music setting is on; an
    // unset key reads as 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMusicOn", 1), 1);
    EXPECT_TRUE(SirenPlaying());

    Run(3.0);
    EXPECT_GT(CarRecord().speed, 3.0f) << "the car drives off after the bike";
    // The timer counts down from 60 s, so 3 s of riding leaves 57.
    EXPECT_NEAR(Police().chaseTimer, 57.0f, 0.1f);
}

TEST_F(ChaseFlowTest, RidingAwayForAMinuteSurvivesAndTheCooldownIgnoresTheNextViolation) {
    ASSERT_TRUE(GetOnFreeBike());
    int frame = 0;
    // The lap itself provokes the chase. SpeedUntilChase() would carry the bike off along +x, away
    // from the first corner.
    for (; frame < 20 * kPerSecond && !Police().isChasing; ++frame) RideLoop(1);
    ASSERT_TRUE(Police().isChasing);
    float nearest = 1e9f;
    int chaseFrames = 0;
    // The limit is 10 s longer than the expected minute, so a chase that overruns shows up as a
    // wrong duration below.
    for (; Police().isChasing && chaseFrames < 70 * kPerSecond && !Game().IsGameOver; ++chaseFrames) {
        RideLoop(1);
        nearest = std::min(nearest, glm::distance(Car().transform().position(), bike_->transform().position()));
    }
    ASSERT_FALSE(Game().IsGameOver) << "caught or crashed while riding away";
    EXPECT_FALSE(Police().isChasing);
    // Frames turned back into seconds; the tolerance of 0.1 s is 6 frames.
    EXPECT_NEAR(chaseFrames / static_cast<double>(kPerSecond), 60.0, 0.1);
    EXPECT_GT(nearest, 10.0f) << "the car came after the bike but never reached it";
    EXPECT_LT(nearest, 150.0f);
    EXPECT_FALSE(CarRecord().active);
    EXPECT_FALSE(Police().PoliceUI->activeInHierarchy());
    EXPECT_FALSE(SirenPlaying());
    EXPECT_TRUE(Police().isChaseCooldown);

    // Speeding on through the cooldown starts nothing.
    topSpeed_ = 0.0f;
    RideLoop(25 * kPerSecond);
    // Converts m/s to km/h; 75 km/h is about 20.8 m/s. Without this check, a slow ride would also
    // start no chase and the test would prove nothing.
    EXPECT_GT(topSpeed_ * 3.6f, 75.0f);
    EXPECT_FALSE(Police().isChasing);
    EXPECT_FALSE(CarRecord().active);
    EXPECT_FALSE(Game().IsGameOver);
}

TEST_F(ChaseFlowTest, StoppingAndWaitingEndsInOneBust) {
    ASSERT_TRUE(GetOnFreeBike());
    ASSERT_TRUE(SpeedUntilChase());
    StopBike();
    // Capturing starts once the bike stands, so the bust has to come after this point to be
    // counted.
    engine::LogCapture log;
    for (int frame = 0; frame < 60 * kPerSecond && !Game().IsGameOver; ++frame) Tick();
    ASSERT_TRUE(Game().IsGameOver) << "the car never reached the waiting bike";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Run failed: Busted"), 1u);
    EXPECT_FALSE(Police().isChasing);
    EXPECT_FALSE(SirenPlaying());
    const glm::vec3 caughtAt = CarRecord().position;
    EXPECT_LT(glm::distance(caughtAt, bike_->transform().position()), 6.0f);

    Run(10.0);
    UIManager& ui = *UIManager::Instance;
    EXPECT_TRUE(ui.BustedPanel->activeSelf());
    EXPECT_FALSE(ui.CrashedPanel->activeSelf());
    EXPECT_FALSE(ui.StuckPanel->activeSelf());
    // The shorter text matches a failure for whatever reason, so a later crash or stuck result
    // would raise the count to 2.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Run failed"), 1u) << "nothing else fires after the bust";
    EXPECT_FALSE(Police().isChasing);
    EXPECT_TRUE(CarRecord().active) << "the car stays where it caught the bike";
    EXPECT_LT(glm::distance(CarRecord().position, caughtAt), 0.5f);
}

TEST_F(ChaseFlowTest, CrashingIntoTheCityWallDuringAChaseEndsTheChaseBeneathTheCrashPanel) {
    ASSERT_TRUE(GetOnFreeBike());
    ASSERT_TRUE(SpeedUntilChase());
    for (int frame = 0; frame < 30 * kPerSecond && !Game().IsGameOver; ++frame) {
        // Holding the same heading after the chase starts takes the bike out of the street and
        // into the wall.
        RideToward(bike_->transform().position() + glm::vec3(50.0f, 0.0f, 0.0f));
        Tick();
    }
    ASSERT_TRUE(Game().IsGameOver);
    UIManager& ui = *UIManager::Instance;
    EXPECT_TRUE(ui.CrashedPanel->activeSelf());
    EXPECT_FALSE(Police().isChasing);
    EXPECT_FALSE(Police().PoliceUI->activeSelf());
    EXPECT_FALSE(SirenPlaying());
    // Siblings are drawn in index order, so the lower index puts the chase strip beneath the crash
    // panel.
    EXPECT_LT(Police().PoliceUI->transform().GetSiblingIndex(), ui.CrashedPanel->transform().GetSiblingIndex());
    const float timer = Police().chaseTimer;
    Run(2.0);
    // An unchanged timer after 120 more frames shows that the countdown has stopped, not merely
    // that its strip is hidden.
    EXPECT_FLOAT_EQ(Police().chaseTimer, timer);
}

TEST_F(ChaseFlowTest, GettingOffDuringAChaseEndsItSurvived) {
    ASSERT_TRUE(GetOnFreeBike());
    ASSERT_TRUE(SpeedUntilChase());
    StopBike();
    for (int frame = 0; frame < 5 * kPerSecond && !engine::FindActiveButton("GetOffBikeButton"); ++frame) Tick();
    // The chase must still be on when the button appears, or getting off would have nothing to
    // end.
    ASSERT_TRUE(Police().isChasing);
    engine::LogCapture log;
    ASSERT_TRUE(engine::ClickButtonByName("GetOffBikeButton"));
    Tick();
    EXPECT_FALSE(Police().isChasing);
    EXPECT_TRUE(Police().isChaseCooldown);
    EXPECT_FALSE(CarRecord().active);
    EXPECT_FALSE(SirenPlaying());
    // The message shows that the chase ended as survived and not as a failure.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Player survived! Reward cash here."), 1u);
    Run(5.0);
    EXPECT_FALSE(Game().IsGameOver);
}

// From each spawn point, with the bike parked at a few places, the car gets to the bike in a
// time set by the length of the way through the streets at a modest 6 m/s, plus a start-up.
TEST_F(ChaseFlowTest, FromEverySpawnPointTheCarFindsTheParkedBikeThroughTheStreets) {
    struct Place {
        const char* name;
        glm::vec3 position;
        float heading;  // (degrees)
    };
    const Place places[] = {
        {"the start street", {0.0f, 0.0f, -43.25f}, 90.0f},
        {"a crossing in the north-west", {-123.0f, 0.0f, 123.0f}, 0.0f},
        {"the ring road in the east", {207.25f, 0.0f, -82.0f}, 180.0f},
    };
    int routed = 0;  // chases in which blocks hid the bike and the car took a planned route
    for (const Place& place : places) {
        for (int spawn = 0; spawn < 8; ++spawn) {
            SCOPED_TRACE(std::string(place.name) + ", spawn point " + std::to_string(spawn + 1));
            // A fresh process for each of the 24 pairs, so no cooldown, game over or shortened
            // spawn list carries over from the previous one.
            Restart();
            ASSERT_TRUE(GetOnFreeBike());
            StopBike();
            auto* body = bike_->GetComponent<engine::Rigidbody>();
            const glm::quat facing = engine::Euler(0.0f, place.heading, 0.0f);
            // The bike is placed slightly above the ground with its motion cleared, then given a
            // second to settle before the chase.
            body->SetPosition(place.position + glm::vec3(0.0f, 0.05f, 0.0f));
            body->SetRotation(facing);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            Run(1.0);

            PoliceHandler& police = Police();
            engine::Transform* from = police.PoliceSpawnPoints[static_cast<std::size_t>(spawn)].get();
            // With a single point left in the list, the handler can only send the car from the one
            // under test. `from` has to be taken before the list is replaced.
            police.PoliceSpawnPoints = {from};
            const OrvaneVehicleAi::waypointSystem& graph = *engine::GameObject::Find("Waypoints")->GetComponent<OrvaneVehicleAi::waypointSystem>();
            OrvaneVehicleAi::waypoint* a = graph.GetNearestWaypoint(from->position());
            OrvaneVehicleAi::waypoint* b = graph.GetNearestWaypoint(place.position);
            const auto route = graph.GetShortestPath(a, b);
            ASSERT_TRUE(route);
            // The whole way is the straight leg to the first waypoint, the route along the graph,
            // and the straight leg from the last waypoint to the bike.
            const float way = glm::distance(from->position(), a->Position()) + OrvaneVehicleAi::waypointSystem::RouteLength(*route) +
                              glm::distance(b->Position(), place.position);
            // For example, 300 m of streets allows 300 / 6 + 10 = 60 s.
            const float allowed = way / 6.0f + 10.0f;

            // Started directly, since a parked bike commits no violation.
            police.StartChase(*bike_, "Overspeeding");
            int frame = 0;
            for (; frame < static_cast<int>(allowed * kPerSecond) && !Game().IsGameOver; ++frame) Tick();
            routed += Car().GetComponent<OrvaneVehicleAi::TargetPursuit>()->routesPlanned() > 0 ? 1 : 0;
            // Game over alone is not enough: the busted panel tells a catch from a crash or
            // another failure.
            EXPECT_TRUE(Game().IsGameOver && UIManager::Instance->BustedPanel->activeSelf())
                << "not caught within " << allowed << " s over " << way << " m of streets; the car stands at "
                << Car().transform().position().x << ", " << Car().transform().position().z;
        }
    }
    // More than 8 of the 24 chases must have planned a route, so one place's eight spawn points
    // cannot satisfy this alone.
    EXPECT_GT(routed, 8);
}

}  // namespace
