// The driver's frame: publishing, the stuck-and-reverse rule, the stop commands, the input
// override and the public commands.
#include <gtest/gtest.h>

#include <vector>

#include "AiFixture.h"
#include "ai/ContextSteering.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Debug.h"

namespace aitest {
namespace {

using DriverLoopTest = AiFixture;

// PublishInputs turns the raw accelerationInputAi, steerInputAi and handBrakeInputAi into the
// values the getters return. One vehicle serves all rows because the loop writes the starting
// throttle again each time, so no row inherits what the row before eased.
TEST_F(DriverLoopTest, PublishingEasesOnlyTheThrottle) {
    struct Row {
        float published, raw, expected;
    };
    const std::vector<Row> rows = {
        {0.0f, 1.0f, 1.0f / 12.0f},  // 5/s at 60 fps closes a twelfth
        {0.5f, 0.1f, 0.1f},          // 0.1 is not throttle: at once
        {0.8f, -1.0f, -1.0f},        // braking at once
        {0.3f, 0.0f, 0.0f},          // letting go at once
    };
    AIVehicleController& d = Vehicle();
    // The easing takes its step from the frame's delta, so this tick has to come before the first
    // PublishInputs. At the default frame of 0.02 s the first row would give 5 * 0.02 = 0.1
    // instead of 0.0833.
    Tick(1.0f / 60.0f);
    for (const Row& r : rows) {
        d.accelerationInput = r.published;
        d.accelerationInputAi = r.raw;
        d.steerInputAi = -0.7f;
        d.handBrakeInputAi = 1.0f;
        d.PublishInputs();
        EXPECT_NEAR(d.GetAccelerationInput(), r.expected, 1e-5f) << r.published << " -> " << r.raw;
        EXPECT_EQ(d.GetSteerInput(), -0.7f);
        EXPECT_EQ(d.GetHandBrakeInput(), 1.0f);
    }
}

TEST_F(DriverLoopTest, StuckVehicleReversesThenBrakesItsRollAndDrivesOn) {
    AIVehicleController& d = Vehicle();
    // Plays one driver frame by hand: the tick supplies the delta the timers add up, then velocity
    // and inputs are written, and StuckRule runs last. The inputs are written again each frame
    // because the rule overwrites them; otherwise the steer of 0 from reversing would still be
    // there once it ended.
    const auto frame = [&](float vz) {
        Tick();
        d.LocalVehiclevelocity = {0.0f, 0.0f, vz};
        d.accelerationInputAi = 1.0f;  // what the mode decided
        d.steerInputAi = 0.4f;
        d.StuckRule();
    };
    // Reaching 1 m/s at 1.4 s restarts the count.
    for (int i = 0; i < 70; ++i) frame(0.5f);
    // Exactly 1 m/s already counts as moving: after 70 * 0.02 = 1.4 s of slow frames this single
    // one puts the timer back to 0.
    frame(1.0f);
    EXPECT_EQ(d.stuckTimer, 0.0f);
    EXPECT_FALSE(d.stuckTimerExceeded);

    // 1.6 s below 1 m/s: reversing with straight wheels.
    for (int i = 0; i < 80; ++i) frame(0.5f);
    EXPECT_TRUE(d.stuckTimerExceeded);
    EXPECT_TRUE(d.isTakingReverse);
    // This same frame wrote throttle 1 and steer 0.4 before the rule ran, so -1 and 0 show that
    // StuckRule replaces the mode's decision.
    EXPECT_EQ(d.accelerationInputAi, -1.0f);
    EXPECT_EQ(d.steerInputAi, 0.0f);

    // While told to stop the timers do not move.
    d.stopVehicle = true;
    const float stuck = d.stuckTimer, reversing = d.reversingTimer;
    frame(-0.5f);
    EXPECT_EQ(d.stuckTimer, stuck);
    EXPECT_EQ(d.reversingTimer, reversing);
    d.stopVehicle = false;

    // Reverse time over while still rolling back: full throttle, straight.
    for (int i = 0; i < 75; ++i) frame(-2.0f);
    // 75 frames add 1.5 s at -2 m/s. The flag stays set although the throttle has turned to 1: the
    // manoeuvre lasts until the backward roll is gone, not just until its time is up.
    EXPECT_TRUE(d.isTakingReverse);
    EXPECT_EQ(d.accelerationInputAi, 1.0f);
    EXPECT_EQ(d.steerInputAi, 0.0f);
    // No longer rolling back: normal driving, every stuck field clear.
    frame(0.0f);
    EXPECT_FALSE(d.isTakingReverse);
    EXPECT_FALSE(d.stuckTimerExceeded);
    EXPECT_EQ(d.stuckTimer, 0.0f);
    EXPECT_EQ(d.reversingTimer, 0.0f);
    EXPECT_EQ(d.steerInputAi, 0.4f);
}

TEST_F(DriverLoopTest, StopCommandsHaveTheLastWord) {
    struct Row {
        bool allowSteer;
        float vz, acceleration, handBrake, steer;
    };
    const std::vector<Row> rows = {
        {true, 10.0f, -1.0f, 0.0f, 0.6f},  // brake hard, keep the mode's steer
        {true, 0.5f, 0.0f, 1.0f, 0.6f},    // slow: hold with the handbrake
        {false, 10.0f, -1.0f, 0.0f, 0.0f},
        {false, 0.5f, 0.0f, 1.0f, 0.0f},
    };
    AIVehicleController& d = Vehicle();
    for (const Row& r : rows) {
        if (r.allowSteer) {
            d.StopVehicleButAllowSteering();
        } else {
            d.StopVehicleAndDisableSteering();
        }
        d.LocalVehiclevelocity = {0.0f, 0.0f, r.vz};
        // Written after the command and before StopHandling, as a mode would leave them. Throttle
        // 1 matches no row's expected value, so a step that did nothing would fail in every row.
        d.accelerationInputAi = 1.0f;
        d.steerInputAi = 0.6f;
        d.handBrakeInputAi = 0.0f;
        d.StopHandling();
        EXPECT_EQ(d.accelerationInputAi, r.acceleration);
        EXPECT_EQ(d.handBrakeInputAi, r.handBrake);
        EXPECT_EQ(d.steerInputAi, r.steer);
    }
    d.StartVehicleMovement();
    EXPECT_FALSE(d.stopVehicle);
    EXPECT_TRUE(d.canSteer);
}

TEST_F(DriverLoopTest, OverrideReplacesTheRawInputsUntilReset) {
    AIVehicleController& d = Vehicle();
    Tick(1.0f / 60.0f);
    d.OverrideInput(1.0f, 0.5f, 0.0f);
    // Stands for a decision made after the override began: PublishInputs has to replace it with
    // the override's 0, while the override's throttle still goes through the usual easing.
    d.handBrakeInputAi = 1.0f;
    d.PublishInputs();
    EXPECT_EQ(d.GetSteerInput(), 0.5f);
    EXPECT_EQ(d.GetHandBrakeInput(), 0.0f);
    EXPECT_NEAR(d.GetAccelerationInput(), 1.0f / 12.0f, 1e-5f);
    d.ResetInputOverride();
    EXPECT_FALSE(d.isOverrideActive);
    // Ending the override does not bring back earlier raw values: the fields keep the override's
    // 1, 0.5 and 0 until something writes them again.
    EXPECT_EQ(d.accelerationInputAi, 1.0f);
    EXPECT_EQ(d.steerInputAi, 0.5f);
    EXPECT_EQ(d.handBrakeInputAi, 0.0f);
}

TEST_F(DriverLoopTest, ContextSteeringIsAddedOnceAndRemovedAtOnce) {
    AIVehicleController& d = Vehicle();
    d.AddContextBasedSteering();
    d.AddContextBasedSteering();
    std::vector<OrvaneVehicleAi::ContextSteering*> found;
    d.gameObject().GetComponents(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(d.useContextSteering);
    EXPECT_EQ(found[0]->directionVectors.size(), 16u);  // built although the transform came after the add
    d.RemoveContextBasedSteering();
    EXPECT_FALSE(d.contextSteering);
    EXPECT_FALSE(d.useContextSteering);
    EXPECT_EQ(d.GetComponent<OrvaneVehicleAi::ContextSteering>(), nullptr);
}

TEST_F(DriverLoopTest, SetPathWithoutTrackerChangesOnlyTheMode) {
    AIVehicleController& d = Vehicle();
    d.SetPath(std::make_shared<engine::SplineContainer>());
    EXPECT_EQ(d.AiMode, Mode::PathFollow);
    EXPECT_EQ(d.pathProgressTracker(), nullptr);
    engine::Transform& t = Marker({0.0f, 0.0f, 10.0f});
    d.SetTarget(&t);
    EXPECT_EQ(d.AiMode, Mode::TargetFollow);
    EXPECT_EQ(d.target.get(), &t);
}

TEST_F(DriverLoopTest, SensorSideComesFromItsPlaceOnTheVehicle) {
    AIVehicleController& d = Vehicle({5.0f, 0.0f, 5.0f}, 90.0f);
    for (float x : {0.4f, -0.4f, 0.0f}) {
        engine::GameObject* point = engine::GameObject::Create("Sensor", &d.transform());
        point->transform().SetLocalPosition({x, 0.5f, 1.0f});
        AIVehicleController::Sensor s;
        s.sensorPoint = &point->transform();
        d.frontSensors.push_back(s);
    }
    // Vehicle() already ran Initialize once, before the sensors existed. The vehicle faces +x, so
    // all three points have world x = 6 and differ only in z (4.6, 5.4, 5.0): the side has to be
    // worked out in the vehicle's own space.
    d.Initialize();
    EXPECT_EQ(d.frontSensors[0].direction, 1.0f);
    EXPECT_EQ(d.frontSensors[1].direction, -1.0f);
    EXPECT_EQ(d.frontSensors[2].direction, 0.0f);
    // The two children are made once.
    EXPECT_NE(d.transform().Find("progressTransform"), nullptr);
    EXPECT_NE(d.transform().Find("pathTarget"), nullptr);
    // Three sensors plus the two helper children; a second pair from the repeated Initialize would
    // make 7.
    EXPECT_EQ(d.transform().childCount(), 5);
}

TEST_F(DriverLoopTest, UnknownModeRunsNeitherRuleSet) {
    AIVehicleController& d = Vehicle();
    d.AiMode = static_cast<Mode>(7);
    d.accelerationInputAi = 0.3f;
    d.steerInputAi = -0.2f;
    d.handBrakeInputAi = 1.0f;
    d.useReverseIfStuck = false;
    Tick();
    d.Decide();
    EXPECT_EQ(d.accelerationInputAi, 0.3f);
    EXPECT_EQ(d.steerInputAi, -0.2f);
    EXPECT_EQ(d.handBrakeInputAi, 1.0f);
}

TEST_F(DriverLoopTest, MissingReferencesAreReportedOnceAndZeroTheInputs) {
    engine::LogCapture log;
    AIVehicleController& d = Vehicle();
    d.accelerationInputAi = 1.0f;
    d.useReverseIfStuck = false;
    for (int i = 0; i < 3; ++i) {
        Tick();
        d.Decide();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "target is missing on vehicle."), 1u);
    EXPECT_EQ(d.accelerationInputAi, 0.0f);
    d.AiMode = Mode::PathFollow;
    // Raised again because the target check above left the throttle at 0, which would let the last
    // expectation hold without path mode doing anything.
    d.accelerationInputAi = 1.0f;
    d.Decide();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "pathProgressTracker component is missing on vehicle"), 1u);
    EXPECT_EQ(d.accelerationInputAi, 0.0f);
}

}  // namespace
}  // namespace aitest
