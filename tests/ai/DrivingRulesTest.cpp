// Target-follow and path-follow outputs for scripted poses, velocities and goals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AiFixture.h"
#include "ai/PathProgressTracker.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::PathProgressTracker;

// Both builders make a new vehicle on each call and leave the earlier ones in the world. A test
// then sets the remaining fields, calls TargetFollowRules or PathFollowRules once and reads the
// raw inputs, so the results are those of a single frame.
class DrivingRulesTest : public AiFixture {
protected:
    // A driver in target-follow, a frame of `dt` behind it, aiming at `goal` while moving at vz.
    AIVehicleController& TargetFollower(glm::vec3 goal, float vz, float dt = kFrame) {
        AIVehicleController& d = Vehicle();
        d.target = &Marker(goal);
        Tick(dt);
        d.LocalVehiclevelocity = {0.0f, 0.0f, vz};
        return d;
    }

    // A driver in path-follow on a path through `points`; its tracker is measured, then left
    // alone so the test can place the look-ahead points itself.
    AIVehicleController& PathFollower(const std::vector<glm::vec3>& points, glm::vec3 at = glm::vec3(0.0f)) {
        AIVehicleController& d = Vehicle(at);
        auto* tracker = d.gameObject().AddComponent<PathProgressTracker>();
        tracker->aiVehicleController = &d;
        tracker->loopCircuit = false;
        tracker->splineContainer = std::make_shared<engine::SplineContainer>();
        tracker->splineContainer->SetSpline(engine::Spline(points));
        // Vehicle() has already run Initialize, but before the tracker existed, so it runs again
        // now that the tracker and its path are in place. ResetProgress then measures once by
        // hand, and with the tracker's updates off the tick does not measure again.
        d.Initialize();
        d.AiMode = Mode::PathFollow;
        tracker->ResetProgress();
        tracker->SetEnabled(false);
        Tick();
        return d;
    }

    static void Place(AIVehicleController& d, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 e) {
        PathProgressTracker& t = *d.pathProgressTracker();
        t.A = a;
        t.B = b;
        t.C = c;
        t.D = e;
    }
};

TEST_F(DrivingRulesTest, ArrivedTargetFollowerStopsAndSwitchesTheStuckRuleOff) {
    // The goal is 0.8 m ahead, close enough to count as reached. The throttle then works against
    // the roll: -1 at 3 m/s, 1 at -3 m/s and 0 at 0.5 m/s.
    for (auto [vz, acceleration] : std::vector<std::pair<float, float>>{{3.0f, -1.0f}, {0.5f, 0.0f}, {-3.0f, 1.0f}}) {
        AIVehicleController& d = TargetFollower({0.0f, 0.0f, 0.8f}, vz);
        d.steerInputAi = 0.7f;
        d.TargetFollowRules();
        EXPECT_EQ(d.accelerationInputAi, acceleration) << vz;
        EXPECT_EQ(d.steerInputAi, 0.0f);
        EXPECT_EQ(d.handBrakeInputAi, 1.0f);
        // A vehicle waiting at its goal stays below 1 m/s, which StuckRule would otherwise count
        // as stuck and answer by reversing.
        EXPECT_FALSE(d.useReverseIfStuck);
    }
}

TEST_F(DrivingRulesTest, TargetFollowQuadrants) {
    struct Row {
        const char* what;
        glm::vec3 goal;
        float vz, previousSteer;
        float acceleration, steer;
        float steerTolerance;
    };
    const float eased = -1.0f * (1.0f - 2.0f * kFrame);  // -0.96: large heading error eases toward 0
    // The previous steer of 0.3 tells a written steer from one left alone; the last row keeps it.
    // In the second row the steer is the sine of the heading, 1 / sqrt(1 + 100) = 0.0995. The
    // third and fourth rows share a goal and differ in speed: at rest the wheels are straight,
    // rolling back they turn fully to -1.
    const std::vector<Row> rows = {
        {"3 m right, level: inside the right circle", {3.0f, 0.0f, 0.0f}, 0.0f, 0.3f, eased, -1.0f, 0.0f},
        {"10 m behind, slightly right: reverse toward it", {1.0f, 0.0f, -10.0f}, 0.0f, 0.3f, eased, 0.0995f, 1e-3f},
        {"20 m behind-right at rest", {3.0f, 0.0f, -20.0f}, 0.0f, 0.3f, eased, 0.0f, 0.0f},
        {"20 m behind-right rolling back", {3.0f, 0.0f, -20.0f}, -2.0f, 0.3f, eased, -1.0f, 0.0f},
        {"ahead-right rolling back keeps the steer", {5.0f, 0.0f, 20.0f}, -2.0f, 0.3f, 1.0f, 0.3f, 0.0f},
    };
    for (const Row& r : rows) {
        AIVehicleController& d = TargetFollower(r.goal, r.vz);
        d.steerInputAi = r.previousSteer;
        d.TargetFollowRules();
        EXPECT_NEAR(d.accelerationInputAi, r.acceleration, 1e-5f) << r.what;
        EXPECT_NEAR(d.steerInputAi, r.steer, r.steerTolerance + 1e-6f) << r.what;
        EXPECT_TRUE(d.useReverseIfStuck) << r.what;
    }
}

TEST_F(DrivingRulesTest, HeadingErrorEasesTheThrottle) {
    // 30 degrees right, far enough that no braking applies.
    const float rad = glm::radians(30.0f);
    // The goal lies at x = 25, z = 43.3. Stopping from 2 m/s over 50 m takes 4 / 100 = 0.04 m/s²,
    // so braking stays out and the throttle is 1 eased by one frame: 1 - 2 * 0.02 = 0.96.
    AIVehicleController& d = TargetFollower({std::sin(rad) * 50.0f, 0.0f, std::cos(rad) * 50.0f}, 2.0f);
    d.TargetFollowRules();
    EXPECT_NEAR(d.pathAngle, 30.0f, 1e-3f);
    EXPECT_NEAR(d.accelerationInputAi, 0.96f, 1e-5f);
    EXPECT_NEAR(d.steerInputAi, 0.5f, 1e-4f);  // sine of the error
}

TEST_F(DrivingRulesTest, SpeedBasedBrakingStopsAtTheGoal) {
    struct Row {
        float vz, distance, acceleration;
    };
    // The deceleration needed is v² / (2 * distance): 400 / 30 = 13.3 in the first row, 324 / 34 =
    // 9.5 in the second. Squaring drops the sign, so the last row also comes to 9.5 and has to be
    // told apart by its direction.
    const std::vector<Row> rows = {
        {20.0f, 15.0f, -1.0f},  // needs 13.3 m/s², more than 12
        {18.0f, 17.0f, -0.5f},  // needs 9.5, within 8..12
        {10.0f, 17.0f, 0.7f},   // needs 2.9: no braking
        {-18.0f, 17.0f, 0.7f},  // rolling backward: the rule does not push harder back
    };
    for (const Row& r : rows) {
        AIVehicleController& d = TargetFollower({0.0f, 0.0f, r.distance}, r.vz);
        d.accelerationInputAi = 0.7f;  // dead ahead sets no quadrant, so this stands
        d.TargetFollowRules();
        EXPECT_NEAR(d.accelerationInputAi, r.acceleration, 1e-6f) << r.vz << " m/s at " << r.distance << " m";
    }
}

TEST_F(DrivingRulesTest, SensedObstacleIsIgnoredWhileTheTargetIsInSight) {
    // The clear case must run first: a wall stays in the world after its pass and would block the
    // next vehicle's view as well.
    for (bool blocked : {false, true}) {
        AIVehicleController& d = TargetFollower({2.0f, 0.5f, 40.0f}, 5.0f);
        d.ObstacleLayers = 1;
        // Covers x -10..10 and y -1..2 at z = 20. The straight line to the goal passes there at
        // about x = 1, y = 0.25, so it is cut.
        if (blocked) Wall({0.0f, 0.5f, 20.0f}, {20.0f, 3.0f, 1.0f});
        d.obstacleInPath = true;
        d.isFrontSensorDetected = true;
        d.obstacleDistance = 10.0f;
        d.turnmultiplyer = 1.0f;  // hits on the right
        d.TargetFollowRules();
        EXPECT_EQ(d.isTargetInVision, !blocked);
        if (blocked) {
            EXPECT_EQ(d.steerInputAi, -1.0f);  // away from the sensed side
        } else {
            EXPECT_GT(d.steerInputAi, 0.0f);  // toward the goal
        }
    }
}

TEST_F(DrivingRulesTest, CornerSlowing) {
    const auto along = [](glm::vec3 from, float degrees, float length) {
        const float r = glm::radians(degrees);
        return from + glm::vec3(std::sin(r), 0.0f, std::cos(r)) * length;
    };
    struct Row {
        const char* what;
        float vz, bendAtB, heading;
        float acceleration, handBrake;
    };
    const std::vector<Row> rows = {
        {"25 degree bend 1.25 s ahead at 16 m/s", 16.0f, 25.0f, 3.0f, -1.0f, 0.0f},
        {"17 degree bend at 12 m/s: coast", 12.0f, 17.0f, 3.0f, 0.0f, 0.0f},
        {"16 degree heading at 11 m/s: handbrake", 11.0f, 0.0f, 16.0f, 1.0f, 1.0f},
        {"gentle bend at 16 m/s", 16.0f, 10.0f, 3.0f, 1.0f, 0.0f},
    };
    for (const Row& r : rows) {
        AIVehicleController& d = PathFollower({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}});
        // Four points with one bend: a sets the heading from the vehicle, b keeps a's x so that a
        // to b runs straight along +z, and c turns off by bendAtB. The last leg keeps that
        // direction and adds no second bend. At 16 m/s, b is 20 / 16 = 1.25 s away.
        const glm::vec3 a = along(glm::vec3(0.0f), r.heading, 10.0f);
        const glm::vec3 b = glm::vec3(a.x, 0.0f, 20.0f);
        const glm::vec3 c = along(b, r.bendAtB, 10.0f);
        Place(d, a, b, c, along(c, r.bendAtB, 10.0f + r.vz));
        d.LocalVehiclevelocity = {0.0f, 0.0f, r.vz};
        d.PathFollowRules();
        EXPECT_TRUE(d.FR) << r.what;
        EXPECT_EQ(d.accelerationInputAi, r.acceleration) << r.what;
        EXPECT_EQ(d.handBrakeInputAi, r.handBrake) << r.what;
    }
}

TEST_F(DrivingRulesTest, AimPointsFollowTheTrackerAndTheLateralOffset) {
    struct Row {
        float slopeDegrees, offset;
    };
    for (const Row& r : std::vector<Row>{{0.0f, 0.0f}, {0.0f, 2.0f}, {10.0f, 2.0f}}) {
        const float s = glm::radians(r.slopeDegrees);
        const glm::vec3 dir(0.0f, std::sin(s), std::cos(s));
        AIVehicleController& d = PathFollower({glm::vec3(0.0f), dir * 200.0f});
        const glm::vec3 a = dir * 30.0f;
        Place(d, a, dir * 40.0f, dir * 50.0f, dir * 60.0f);
        d.contextSteeringFactor = r.offset;
        d.LocalVehiclevelocity = {0.0f, 0.0f, 5.0f};
        d.PathFollowRules();
        // A positive offset moves the points to the left. On the 10 degree slope the sideways
        // shift shrinks to 2 * cos(10°) = 1.97 m, while the shift back along the path stays at the
        // full 2 m.
        const glm::vec3 left = glm::vec3(-1.0f, 0.0f, 0.0f) * (r.offset * std::cos(s));
        EXPECT_LT(glm::distance(d.A, a + left), 1e-3f) << r.slopeDegrees;
        EXPECT_LT(glm::distance(d.D, dir * 60.0f + left), 1e-3f);
        // Moved back along the path by the offset's size.
        EXPECT_LT(glm::distance(d.pathTarget()->position(), a + left - dir * r.offset), 1e-3f);
        EXPECT_LT(glm::distance(d.pathTarget()->forward(), dir), 1e-3f);
    }
}

TEST_F(DrivingRulesTest, ObstacleOffTheRoadAimsBackAtTheCentreLine) {
    AIVehicleController& d = PathFollower({{0.0f, 0.0f, -50.0f}, {0.0f, 0.0f, 150.0f}}, {6.0f, 0.0f, 0.0f});
    // Half of 10 m is 5 m, so at x = 6 the vehicle is off the road.
    d.roadWidth = 10.0f;
    PathProgressTracker& t = *d.pathProgressTracker();
    t.progressPoint = {0.0f, 0.0f, 2.0f};
    t.progressRight = {-1.0f, 0.0f, 0.0f};
    Place(d, {0.0f, 0.0f, 17.0f}, {0.0f, 0.0f, 27.0f}, {0.0f, 0.0f, 37.0f}, {0.0f, 0.0f, 42.0f});
    d.obstacleInPath = true;
    d.isFrontSensorDetected = true;
    d.obstacleDistance = 10.0f;
    d.turnmultiplyer = -1.0f;
    d.LocalVehiclevelocity = {0.0f, 0.0f, 8.0f};
    d.PathFollowRules();
    EXPECT_LT(glm::distance(d.pathTarget()->position(), t.progressPoint), 1e-4f);
    // The steer does not follow the new aim, which lies to the left: the hit is on the left, and
    // full lock away from it wins.
    EXPECT_EQ(d.steerInputAi, 1.0f);
}

TEST_F(DrivingRulesTest, PathFollowStraightensWhileRollingBack) {
    AIVehicleController& d = PathFollower({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}});
    Place(d, {5.0f, 0.0f, 20.0f}, {5.0f, 0.0f, 30.0f}, {5.0f, 0.0f, 40.0f}, {5.0f, 0.0f, 50.0f});
    d.steerInputAi = 0.6f;
    d.LocalVehiclevelocity = {0.0f, 0.0f, -2.0f};
    d.PathFollowRules();
    EXPECT_TRUE(d.FR);
    // The points are 5 m to the right and the old steer was 0.6, yet rolling back gives 0 here,
    // unlike target-follow, which keeps its previous steer in that case.
    EXPECT_EQ(d.steerInputAi, 0.0f);
    EXPECT_EQ(d.accelerationInputAi, 1.0f);
}

TEST_F(DrivingRulesTest, LeaningVehicleCanHoldTheGoalInBothCirclesAndTheLeftWins) {
    // Rolled 80 degrees, its right axis points almost straight down: both circle centres lie
    // nearly above and below the vehicle, so a goal just ahead is within both.
    AIVehicleController& d = TargetFollower({0.0f, 0.0f, 2.0f}, 0.0f);
    d.transform().SetRotation(engine::Euler(0.0f, 0.0f, 80.0f));
    d.TargetFollowRules();
    EXPECT_TRUE(d.IR);
    EXPECT_TRUE(d.IL);
    // A goal in the right circle alone gives -1, as in the quadrant table, so 1 shows that the
    // left one was applied.
    EXPECT_EQ(d.steerInputAi, 1.0f);
}

}  // namespace
}  // namespace aitest
