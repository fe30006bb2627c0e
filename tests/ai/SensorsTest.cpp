// Ray sensors, the sensor hit to steer around, and context steering's fan, maps and outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "AiFixture.h"
#include "ai/AiMath.h"
#include "ai/ContextSteering.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/LayerMask.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::ContextSteering;

// Checks how a vehicle senses what is around it, first with single rays from sensor points and
// then with a fan of sphere casts that weighs each direction's interest against its danger. Tests
// place walls on layer 0 and other vehicles on this layer, so the two danger maps can be told
// apart by their masks. Three tests work out the fan again by casting in every direction
// themselves and compare maps, flags and best directions, which lets the steering leave out casts
// but not change its result. The remaining tests go through ApplyContextSteering and read the
// steering outputs.
constexpr int kVehicleLayer = 8;

class SensorsTest : public AiFixture {
protected:
    // A vehicle with front sensors at x = -0.5, 0, 0.5 and a side sensor on the right facing out.
    AIVehicleController& SensingVehicle() {
        AIVehicleController& d = Vehicle();
        // A layer mask, not an index: bit 0 stands for layer 0. Other vehicles, on layer 8, are
        // outside it.
        d.ObstacleLayers = 1;
        for (float x : {-0.5f, 0.0f, 0.5f}) d.frontSensors.push_back(SensorAt(d, {x, 0.5f, 1.0f}, 0.0f));
        d.sideSensors.push_back(SensorAt(d, {0.6f, 0.5f, 0.0f}, 90.0f));
        d.sensorLength = 10.0f;
        // Called last, when the sensor lists and the length are in place.
        d.Initialize();
        return d;
    }
    static AIVehicleController::Sensor SensorAt(AIVehicleController& d, glm::vec3 local, float yaw) {
        engine::GameObject* point = engine::GameObject::Create("Sensor", &d.transform());
        // The pose is local to the vehicle, so sensors move and turn with it; a yaw of 90 degrees
        // faces out to the right.
        point->transform().SetLocalPositionAndRotation(local, engine::Euler(0.0f, yaw, 0.0f));
        AIVehicleController::Sensor s;
        s.sensorPoint = &point->transform();
        return s;
    }
    ContextSteering& Context(AIVehicleController& d, int directions) {
        d.AddContextBasedSteering();
        ContextSteering& cs = *d.contextSteering;
        // The count must be set before InitializeDirections, which builds the fan from it.
        cs.directions = directions;
        cs.obstacleLayers = 1;
        // The collider's layer is an index and this is a mask, hence the shift.
        cs.otherVehicleLayers = 1 << kVehicleLayer;
        cs.InitializeDirections();
        return cs;
    }
    // A fan whose rays shorten off the heading, for a vehicle wide enough to be missed.
    static void WideFan(ContextSteering& cs, float rayLength) {
        cs.rayLength = rayLength;
        // A cast's radius is half of this, scaled between 0.5 and 1 by how far its direction lies
        // from the facing: 1.6 m straight ahead and 0.8 m to the sides and behind.
        cs.vehicleRadius = 3.2f;
        cs.otherVehiclesWeight = 2.0f;
        // The curve gives 1 at input 1, 0.3 at 0.5 and 0.15 at -1, so reach drops off steeply away
        // from the heading.
        cs.raylengthCurve = engine::AnimationCurve::FromPoints(
            std::vector<std::pair<float, float>>{{-1.0f, 0.15f}, {0.5f, 0.3f}, {1.0f, 1.0f}}, engine::CurveTangents::Linear);
    }
    engine::GameObject& OtherVehicle(glm::vec3 at) {
        engine::GameObject* go = engine::GameObject::Create("OtherVehicle");
        go->layer = kVehicleLayer;  // before the collider, which takes its layer when added
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        return *go;
    }
};

TEST_F(SensorsTest, SensorValueForEachCombinationOfHits) {
    struct Row {
        const char* what;
        std::vector<glm::vec3> walls;  // thin posts, each in front of one ray
        float wallYaw;
        bool inPath;
        float value, turn;
    };
    // A front hit on one side gives a full value, and hits on both sides cancel to 0. A hit in the
    // centre alone has no side, so the turn of the face that was struck decides. A side hit marks
    // an obstacle but gives no value. With nothing sensed the multiplier is 1, not the 0 of two
    // cancelled sides.
    const std::vector<Row> rows = {
        {"right only", {{0.5f, 0.5f, 6.0f}}, 0.0f, true, 1.0f, 1.0f},
        {"left and right", {{-0.5f, 0.5f, 6.0f}, {0.5f, 0.5f, 6.0f}}, 0.0f, true, 0.0f, 0.0f},
        {"centre only, face turned right", {{0.0f, 0.5f, 6.0f}}, -30.0f, true, -1.0f, -1.0f},
        {"centre only, face turned left", {{0.0f, 0.5f, 6.0f}}, 30.0f, true, 1.0f, 1.0f},
        {"side only", {{4.0f, 0.5f, 0.0f}}, 0.0f, true, 0.0f, 0.0f},
        {"nothing", {}, 0.0f, false, 0.0f, 1.0f},
    };
    for (const Row& r : rows) {
        AIVehicleController& d = SensingVehicle();
        std::vector<engine::GameObject*> placed;
        // Front rays are 0.5 m apart. A 0.3 m post turned by 30 degrees reaches about 0.2 m to
        // each side, so it cannot touch a neighbouring ray.
        for (glm::vec3 w : r.walls) placed.push_back(&Wall(w, {0.3f, 1.0f, 0.3f}, r.wallYaw));
        d.SensorLogic();
        EXPECT_EQ(d.obstacleInPath, r.inPath) << r.what;
        EXPECT_EQ(d.SensorTurnAmount, r.value) << r.what;
        EXPECT_EQ(d.turnmultiplyer, r.turn) << r.what;
        if (!r.inPath) {
            EXPECT_EQ(d.obstacleDistance, std::numeric_limits<float>::max());
        }
        // Each row builds its own vehicle and posts in the same spot, so those of the last row
        // must be gone before the next one is measured.
        for (engine::GameObject* go : placed) go->SetActive(false);
        d.gameObject().SetActive(false);
    }
}

TEST_F(SensorsTest, RaysLengthenWithSpeed) {
    AIVehicleController& d = SensingVehicle();
    d.sensorLength = 5.0f;
    d.LocalVehiclevelocity = {0.0f, 0.0f, 20.0f};
    // The sensor is at z = 1 and the near face 24.4 m ahead of it. That is far beyond the base
    // length of 5 m but within the 25 m that a speed of 20 adds up to.
    engine::GameObject& near = Wall({0.0f, 0.5f, 1.0f + 24.5f}, {4.0f, 1.0f, 0.2f});
    d.SensorLogic();
    EXPECT_TRUE(d.isFrontSensorDetected);
    EXPECT_NEAR(d.obstacleDistance, 24.4f, 1e-3f);
    near.SetActive(false);
    // Now the face is 25.2 m from the sensor, just out of reach, which pins the length from the
    // other side.
    Wall({0.0f, 0.5f, 1.0f + 25.3f}, {4.0f, 1.0f, 0.2f});
    d.SensorLogic();
    EXPECT_FALSE(d.obstacleInPath);
    // At rest with no base length the rays have no length at all.
    d.sensorLength = 0.0f;
    d.LocalVehiclevelocity = glm::vec3(0.0f);
    d.SensorLogic();
    EXPECT_FALSE(d.obstacleInPath);
}

TEST_F(SensorsTest, ClosestHitIsMeasuredFromTheVehicleAndTheFirstOfEqualsWins) {
    AIVehicleController& d = SensingVehicle();
    // Posts in front of the left and the right ray, equally far from the vehicle.
    Wall({-0.5f, 0.5f, 6.0f}, {0.3f, 1.0f, 0.2f});
    Wall({0.5f, 0.5f, 6.0f}, {0.3f, 1.0f, 0.2f});
    d.SensorLogic();
    // Both faces are at z = 5.9, equally far from the vehicle. The left sensor was added first, so
    // a later hit has to be strictly nearer to replace it.
    EXPECT_LT(glm::distance(d.GetClosestSensorHitPointToCarProgress(), {-0.5f, 0.5f, 5.9f}), 1e-3f);
    d.gameObject().SetActive(false);
    // No sensor pass has run for this vehicle, so there is no hit to choose from and the zero
    // vector is the fallback.
    AIVehicleController& none = SensingVehicle();
    EXPECT_EQ(none.GetClosestSensorHitPointToCarProgress(), glm::vec3(0.0f));
}

TEST_F(SensorsTest, FanIsFixedInTheWorld) {
    AIVehicleController& d = Vehicle({0.0f, 0.0f, 0.0f}, 30.0f);
    ContextSteering& cs = Context(d, 16);
    ASSERT_EQ(cs.directionVectors.size(), 16u);
    for (int i = 1; i < 16; ++i) {
        EXPECT_NEAR(OrvaneVehicleAi::AiMath::Angle(cs.directionVectors[i - 1], cs.directionVectors[i]), 22.5f, 1e-3f);
    }
    // Steps of 22.5 degrees make index 4 a quarter turn to the right of the heading the vehicle
    // had when the fan was built.
    EXPECT_LT(glm::distance(cs.directionVectors[4], d.transform().right()), 1e-5f);
    const glm::vec3 before = cs.directionVectors[4];
    // The vehicle turns and a full evaluation runs, yet the directions must stay: code that reads
    // an index as an angle from the current heading would be wrong after the first turn.
    d.transform().SetRotation(engine::Euler(0.0f, 100.0f, 0.0f));
    cs.GetBestDirection(d.transform().forward(), glm::vec3(0.0f), d.transform().forward());
    EXPECT_EQ(cs.directionVectors[4], before);
    // Out-of-range counts are kept within 8..32.
    cs.directions = 3;
    cs.InitializeDirections();
    EXPECT_EQ(cs.directionVectors.size(), 8u);
}

TEST_F(SensorsTest, BlockedGoalDirectionLosesToAFreeOneAndTheLowerIndexWinsTies) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 8);
    // At rest: interest from the goal only, casts as long as the curve's value at 0 allows.
    Wall({0.0f, 0.0f, 5.0f + 0.5f}, {1.0f, 1.0f, 1.0f});  // front face at half the 10 m cast, sphere radius 1
    // With a radius of 1 m the sphere touches the wall after 4 m of its 10 m cast, so the danger
    // is 1 - 4 / 10 = 0.6 of the obstacle weight.
    cs.GetBestDirection({0.0f, 0.0f, 1.0f}, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(cs.interest[0], 1.0f, 1e-5f);
    EXPECT_NEAR(cs.new_raylengths[0], 10.0f, 1e-5f);
    EXPECT_GT(cs.danger_obstacle[0], 0.9f);
    // The neighbours at 45 degrees either side score the cosine of 45 degrees, about 0.707, with
    // no danger taken off.
    EXPECT_NEAR(cs.scores[1], std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(cs.scores[7], std::sqrt(0.5f), 1e-4f);
    EXPECT_TRUE(cs.obstacleInPath);
    // Directions 1 and 7 score the same, and only a strictly better score replaces the best so
    // far, so the lower index stays.
    EXPECT_LT(glm::distance(cs.bestDirection_obstacle, cs.directionVectors[1]), 1e-6f);
    EXPECT_TRUE(cs.obstacleInMoveDirection);
    EXPECT_FALSE(cs.obstacleInCriticalPath_veryClose);  // 4 m away: not nearer than 4
    EXPECT_EQ(cs.closeObstacleDirection(), 1);
}

// Casts are made only where something lies within reach; the maps come out as if every
// direction had been cast, with few vehicles around and with more than the look around keeps.
TEST_F(SensorsTest, DangerMapsMatchACastInEveryDirection) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 32);
    cs.rayLength = 12.0f;
    // The casts start inside this body. They are given the vehicle's transform to leave out, or
    // each of them could meet the vehicle itself first.
    d.gameObject().AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.0f, 2.0f});  // its own body
    Wall({6.0f, 0.0f, 6.0f}, {1.0f, 1.0f, 1.0f});
    std::vector<glm::vec3> around = {{0.0f, 0.0f, 7.0f}, {-4.0f, 0.0f, 3.0f}, {2.5f, 0.0f, -5.0f}, {0.0f, 0.0f, 20.0f}};
    // The first round has four vehicles; the second adds the crowd built at the end of the first,
    // so both ways of looking around are compared.
    for (int ring = 0; ring < 2; ++ring) {
        for (glm::vec3 at : around) OtherVehicle(at);
        Tick();
        const glm::vec3 p = d.transform().position();
        cs.GetBestDirection({0.3f, 0.0f, 1.0f}, {0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 1.0f});
        int seen = 0;
        for (std::size_t i = 0; i < cs.directionVectors.size(); ++i) {
            const glm::vec3 di = cs.directionVectors[i];
            // Must match the steering's own radius exactly. A cast of another width would touch at
            // another distance and give another danger.
            const float radius = cs.vehicleRadius * std::clamp(glm::dot(di, d.transform().forward()), 0.5f, 1.0f) * 0.5f;
            // The length is taken from the steering itself, so the comparison is about hits and
            // dangers, not about how lengths are chosen.
            const float length = cs.new_raylengths[i];
            for (const auto& [layers, weight, danger] : {std::tuple{cs.obstacleLayers, cs.obstacleWeight, cs.danger_obstacle[i]},
                                                         std::tuple{cs.otherVehicleLayers, cs.otherVehiclesWeight, cs.danger_otherVehicle[i]}}) {
                engine::RaycastHit hit;
                const bool hits = engine::Physics::SphereCast(p, radius, di, hit, length, layers,
                                                              engine::QueryTriggerInteraction::UseGlobal, &d.transform());
                // Danger grows from 0 at the end of the cast to the full weight at its start: a
                // hit at a quarter of the length gives 0.75 of the weight.
                EXPECT_FLOAT_EQ(danger, hits ? weight * (1.0f - hit.distance / length) : 0.0f) << "direction " << i;
                seen += hits;
            }
        }
        // Without this, a scene in which no cast hits would pass with nothing but zeros compared.
        EXPECT_GT(seen, 4) << "ring " << ring;
        // Then a crowd of 40 more around it.
        around.clear();
        for (int k = 0; k < 40; ++k) {
            // 40 steps of 0.157 rad come to 6.28, one full circle, at distances from 3 to 7 m.
            const float a = static_cast<float>(k) * 0.157f;
            around.push_back(glm::vec3(std::sin(a), 0.0f, std::cos(a)) * (3.0f + static_cast<float>(k % 5)));
        }
    }
}

// Without obstacle layers only the other-vehicle casts that can decide are made: whether a
// vehicle is seen and the best direction for it come out as from a cast in every direction,
// and every danger left in the map is that direction's own.
TEST_F(SensorsTest, OtherVehicleOutcomeMatchesACastInEveryDirection) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 16);
    // With no obstacle layers the steering may skip other-vehicle casts that cannot change the
    // outcome. With them on, it fills the whole map.
    cs.obstacleLayers = 0;
    WideFan(cs, 15.0f);
    for (glm::vec3 at : {glm::vec3(0.5f, 0.0f, 6.0f), glm::vec3(-3.0f, 0.0f, 9.0f), glm::vec3(2.5f, 0.0f, -2.0f),
                         glm::vec3(-1.5f, 0.0f, -3.0f), glm::vec3(6.0f, 0.0f, 12.0f)}) {
        OtherVehicle(at);
    }
    Tick();
    const glm::vec3 p = d.transform().position();
    int seenCases = 0;
    int leftOut = 0;
    for (float goalYaw : {0.0f, 20.0f, -35.0f, 90.0f, 150.0f, -120.0f, 180.0f}) {
        for (glm::vec3 velocity : {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 12.0f), glm::vec3(-4.0f, 0.0f, 8.0f)}) {
            const glm::vec3 goal(std::sin(glm::radians(goalYaw)), 0.0f, std::cos(glm::radians(goalYaw)));
            cs.GetBestDirection(goal, velocity, {0.0f, 0.0f, 1.0f});
            bool anyDanger = false;
            // Interest minus danger can be negative in every direction, so the search has to start
            // below any possible score instead of at 0.
            float best = std::numeric_limits<float>::lowest();
            std::size_t bestIndex = 0;
            for (std::size_t i = 0; i < cs.directionVectors.size(); ++i) {
                const glm::vec3 di = cs.directionVectors[i];
                const float radius = cs.vehicleRadius * std::clamp(glm::dot(di, d.transform().forward()), 0.5f, 1.0f) * 0.5f;
                const float length = cs.new_raylengths[i];
                engine::RaycastHit hit;
                const bool hits = engine::Physics::SphereCast(p, radius, di, hit, length, cs.otherVehicleLayers,
                                                              engine::QueryTriggerInteraction::UseGlobal, &d.transform());
                const float danger = hits ? cs.otherVehiclesWeight * (1.0f - hit.distance / length) : 0.0f;
                // A zero in the map means either no hit or a cast left out, so only the other
                // entries can be compared one by one.
                if (cs.danger_otherVehicle[i] != 0.0f) {
                    EXPECT_FLOAT_EQ(cs.danger_otherVehicle[i], danger) << "direction " << i;
                }
                leftOut += danger > 0.0f && cs.danger_otherVehicle[i] == 0.0f;
                anyDanger = anyDanger || danger > 0.0f;
                // Strictly greater, so the lower index keeps a tie, as in the steering.
                if (cs.interest[i] - danger > best) {
                    best = cs.interest[i] - danger;
                    bestIndex = i;
                }
            }
            // The flag must be right even if the cast that would have shown the vehicle was
            // skipped, so it's compared with the full set of casts.
            EXPECT_EQ(cs.vehicleInPath, anyDanger) << "goal at " << goalYaw;
            EXPECT_EQ(cs.bestDirection_otherVehicle, cs.directionVectors[bestIndex]) << "goal at " << goalYaw;
            EXPECT_FALSE(cs.obstacleInPath);
            seenCases += anyDanger;
        }
    }
    // Of 7 goals times 3 velocities, 21 cases in all, more than 10 must see a vehicle for the
    // comparison to mean something.
    EXPECT_GT(seenCases, 10);
    EXPECT_GT(leftOut, 0) << "some casts that could not decide were left out";
}

// Over a seeded sweep of crowds (walls, vehicles standing, vehicles moving, few and more than
// the look around keeps), headings, goals and speeds, an evaluation comes out as the plain one
// that casts every direction: the same maps where it cast, the same best directions and flags,
// also where the casts' bounds settled the best direction without its cast.
TEST_F(SensorsTest, ContextSteeringMatchesCastingEveryDirectionOverASeededSweep) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 16);
    WideFan(cs, 20.0f);
    d.gameObject().AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.0f, 2.0f});  // its own body
    // The fixed seed repeats the same scenes on each run. Adding or removing a draw shifts all
    // later ones, and the counts at the end may then need another look.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<engine::Rigidbody*> moving;
    for (int k = 0; k < 40; ++k) {
        engine::GameObject& v = OtherVehicle({u(rng) * 40.0f, 0.0f, u(rng) * 40.0f});
        // Every fifth vehicle stays where it was placed without a rigidbody; the other 32 are
        // kinematic and get a new place in each trial.
        if (k % 5 != 0) {
            auto* body = v.AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            moving.push_back(body);
        }
    }
    for (int k = 0; k < 6; ++k) Wall({u(rng) * 20.0f, 0.0f, u(rng) * 20.0f}, {1.0f + std::abs(u(rng)) * 3.0f, 1.0f, 1.0f}, u(rng) * 90.0f);

    int seen = 0;
    int obstacles = 0;
    int settledByBounds = 0;  // the best direction sees a vehicle, its cast left out
    for (int trial = 0; trial < 120; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        // The crowd packs in closer now and then, past what the look around keeps, or spreads out.
        const float spread = trial % 5 == 0 ? 6.0f : (trial % 3 == 0 ? 90.0f : 25.0f);
        for (engine::Rigidbody* b : moving) b->MovePosition({u(rng) * spread, 0.0f, u(rng) * spread});
        d.transform().SetPositionAndRotation({u(rng) * 4.0f, 0.0f, u(rng) * 4.0f}, engine::Euler(0.0f, u(rng) * 180.0f, 0.0f));
        // Odd trials sense obstacles and so need complete maps; even ones don't, and may leave
        // casts out.
        cs.obstacleLayers = trial % 2 ? 1 : 0;
        Tick();
        // The small push along z keeps the vector from having zero length when both draws are near
        // 0, which would normalize to NaN.
        const glm::vec3 goal = glm::normalize(glm::vec3(u(rng), 0.0f, u(rng)) + glm::vec3(0.0f, 0.0f, 1e-3f));
        const glm::vec3 velocity = d.transform().forward() * (std::abs(u(rng)) * 20.0f) + glm::vec3(u(rng), 0.0f, u(rng));
        // Every third trial looks backwards, so the two casts along the move direction are checked
        // in reverse too.
        const glm::vec3 move = d.transform().forward() * (trial % 3 == 0 ? -1.0f : 1.0f);
        cs.GetBestDirection(goal, velocity, move);

        const glm::vec3 p = d.transform().position();
        auto cast = [&](float radius, glm::vec3 dir, float length, int layers, engine::RaycastHit& hit) {
            // A ray of no length or an empty mask counts as a miss. This also keeps a length of 0
            // out of the division by length below.
            return length > 0.0f && layers != 0 &&
                   engine::Physics::SphereCast(p, radius, dir, hit, length, layers, engine::QueryTriggerInteraction::UseGlobal,
                                               &d.transform());
        };
        float bestObstacle = std::numeric_limits<float>::lowest();
        float bestVehicle = std::numeric_limits<float>::lowest();
        std::size_t obstacleIndex = 0, vehicleIndex = 0;
        bool anyObstacle = false, anyVehicle = false;
        // Remembers the true danger of the winning direction, needed below to tell a skipped cast
        // from a free direction.
        float bestVehicleDanger = 0.0f;
        for (std::size_t i = 0; i < cs.directionVectors.size(); ++i) {
            const glm::vec3 di = cs.directionVectors[i];
            const float radius = cs.vehicleRadius * std::clamp(glm::dot(di, d.transform().forward()), 0.5f, 1.0f) * 0.5f;
            const float length = cs.new_raylengths[i];
            engine::RaycastHit hit;
            const float obstacle = cast(radius, di, length, cs.obstacleLayers, hit) ? cs.obstacleWeight * (1.0f - hit.distance / length) : 0.0f;
            if (obstacle > 0.0f) {
                EXPECT_EQ(cs.obstaclePositions[i], hit.point) << "direction " << i;
            }
            const float vehicle = cast(radius, di, length, cs.otherVehicleLayers, hit) ? cs.otherVehiclesWeight * (1.0f - hit.distance / length) : 0.0f;
            EXPECT_EQ(cs.danger_obstacle[i], obstacle) << "direction " << i;
            // With obstacle layers on, each entry must match, zeros included. Without them a zero
            // may stand for a skipped cast, so only the entries that are set are checked.
            if (cs.obstacleLayers != 0 || cs.danger_otherVehicle[i] != 0.0f) {
                EXPECT_EQ(cs.danger_otherVehicle[i], vehicle) << "direction " << i;
                if (vehicle > 0.0f) {
                    EXPECT_EQ(cs.otherVehiclePositions[i], hit.point) << "direction " << i;
                }
            }
            anyObstacle = anyObstacle || obstacle > 0.0f;
            anyVehicle = anyVehicle || vehicle > 0.0f;
            if (cs.interest[i] - obstacle > bestObstacle) {
                bestObstacle = cs.interest[i] - obstacle;
                obstacleIndex = i;
            }
            if (cs.interest[i] - vehicle > bestVehicle) {
                bestVehicle = cs.interest[i] - vehicle;
                vehicleIndex = i;
                bestVehicleDanger = vehicle;
            }
        }
        // Counts trials where the winner does see a vehicle but its map entry is 0: the choice was
        // then made from limits on the danger, without that cast.
        settledByBounds += bestVehicleDanger > 0.0f && cs.danger_otherVehicle[vehicleIndex] == 0.0f;
        EXPECT_EQ(cs.obstacleInPath, anyObstacle);
        EXPECT_EQ(cs.vehicleInPath, anyVehicle);
        EXPECT_EQ(cs.bestDirection_obstacle, cs.directionVectors[obstacleIndex]);
        EXPECT_EQ(cs.bestDirection_otherVehicle, cs.directionVectors[vehicleIndex]);
        const float speed = glm::length(velocity);
        engine::RaycastHit hit;
        // The close check uses a narrow sphere, a quarter of the vehicle radius, over the plain
        // ray length. A hit exactly at the close distance doesn't count.
        const bool close = cast(cs.vehicleRadius * 0.25f, move, cs.rayLength, cs.obstacleLayers, hit) && hit.distance < cs.obstacleCloseDistance;
        EXPECT_EQ(cs.obstacleInCriticalPath_veryClose, close);
        // The wider check, at half the radius, reaches further with speed, so a fast vehicle
        // learns of an obstacle earlier than the close check would tell it.
        EXPECT_EQ(cs.obstacleInMoveDirection,
                  cast(cs.vehicleRadius * 0.5f, move, cs.rayLength + speed * cs.lookAheadFactor, cs.obstacleLayers, hit));
        seen += anyVehicle;
        obstacles += anyObstacle;
    }
    EXPECT_GT(seen, 40);
    // Bounded from above as well: some of the 120 trials must see no vehicle, so that a flag stuck
    // at true would fail.
    EXPECT_LT(seen, 110);
    EXPECT_GT(obstacles, 10) << seen;
    EXPECT_GT(settledByBounds, 2);
}

TEST_F(SensorsTest, ContextSteeringSteersTowardTheBestDirection) {
    AIVehicleController& d = Vehicle();
    Context(d, 12);  // 30 degrees apart
    Wall({0.0f, 0.0f, -6.0f}, {2.0f, 2.0f, 1.0f});  // something to avoid, behind
    Tick();
    d.LocalVehiclevelocity = {0.0f, 0.0f, 3.0f};
    d.accelerationInputAi = 1.0f;
    d.ApplyContextSteering(glm::vec3(std::sin(glm::radians(30.0f)), 0.0f, std::cos(glm::radians(30.0f))) * 20.0f);
    // The aim lies right on fan direction 1, so no rounding to a neighbour enters: 30 degrees give
    // 30 / 45 = 2/3 of full steering.
    EXPECT_NEAR(d.steerInputAi, 2.0f / 3.0f, 1e-4f);
}

TEST_F(SensorsTest, OtherVehicleAheadShiftsThePathAimSideways) {
    AIVehicleController& d = Vehicle();
    d.AiMode = Mode::PathFollow;
    d.roadWidth = 10.0f;
    ContextSteering& cs = Context(d, 8);
    cs.otherVehiclesWeight = 2.0f;
    engine::GameObject& ahead = OtherVehicle({0.0f, 0.0f, 3.0f});
    // This one blocks direction 1. With direction 0 alone blocked, 1 and 7 would tie and the lower
    // index, on the right, would win.
    engine::GameObject& aheadRight = OtherVehicle({2.5f, 0.0f, 2.5f});
    Tick();
    d.LocalVehiclevelocity = {0.0f, 0.0f, 5.0f};
    d.ApplyContextSteering({0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(cs.vehicleInPath);
    EXPECT_FALSE(cs.obstacleInPath);
    EXPECT_LT(glm::distance(cs.bestDirection_otherVehicle, cs.directionVectors[7]), 1e-6f);  // 45 degrees left
    // The target is half the road width, positive for a free way on the left. One frame moves the
    // shift from 0 by 10 times the frame time of the 5 m still to go.
    EXPECT_NEAR(d.contextSteeringFactor, 5.0f * 10.0f * kFrame, 1e-4f);  // toward +5 m at rate 10/s
    ahead.SetActive(false);
    aheadRight.SetActive(false);
    // Saved before the next call, which changes the factor, because the return is measured from
    // where the shift stood.
    const float out = d.contextSteeringFactor;
    Tick();
    d.ApplyContextSteering({0.0f, 0.0f, 30.0f});
    // With the way clear the target is 0 and the rate a tenth of the one going out, so the vehicle
    // leaves its line quickly and comes back to it gently.
    EXPECT_NEAR(d.contextSteeringFactor, out * (1.0f - kFrame), 1e-4f);  // back at 1/s
}

TEST_F(SensorsTest, MoveDirectionPointsBackWhileBrakingAReverse) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 8);
    Wall({0.0f, 0.0f, -4.0f}, {3.0f, 2.0f, 1.0f});
    Tick();
    d.LocalVehiclevelocity = {0.0f, 0.0f, -2.0f};
    // Throttle is forward while the vehicle still rolls back at 2 m/s. The direction to check is
    // the one it moves in, so the wall behind must count.
    d.accelerationInputAi = 0.5f;
    d.ApplyContextSteering({0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(cs.obstacleInMoveDirection);
    EXPECT_TRUE(cs.obstacleInCriticalPath_veryClose);
    // The result is -1 for an obstacle behind and 1 for one in front.
    EXPECT_EQ(cs.closeObstacleDirection(), -1);
    d.LocalVehiclevelocity = {0.0f, 0.0f, 2.0f};
    // Only the sign of the velocity has changed: the same wall is now behind a vehicle moving
    // forward and no longer in its way.
    d.ApplyContextSteering({0.0f, 0.0f, 30.0f});
    EXPECT_FALSE(cs.obstacleInMoveDirection);
}

TEST_F(SensorsTest, CloseObstacleSideLooksOnlyAtDirectionsWithObstacleDanger) {
    AIVehicleController& d = Vehicle();
    ContextSteering& cs = Context(d, 8);
    EXPECT_EQ(cs.closeObstacleDirection(), 1);  // nothing sensed
    // Another vehicle right behind, but no obstacle danger anywhere: not looked at.
    OtherVehicle({0.0f, 0.0f, -3.0f});
    cs.GetBestDirection({0.0f, 0.0f, 1.0f}, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
    // The vehicle behind is on the other layer, so it leaves the obstacle map at zero and the
    // answer stays at its default of 1.
    EXPECT_EQ(cs.closeObstacleDirection(), 1);
    // At nearly the same place as the vehicle but on the obstacle layer, which is what turns the
    // answer to -1.
    Wall({0.0f, 0.0f, -4.0f}, {3.0f, 2.0f, 0.5f});
    cs.GetBestDirection({0.0f, 0.0f, 1.0f}, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(cs.closeObstacleDirection(), -1);
}

}  // namespace
}  // namespace aitest
