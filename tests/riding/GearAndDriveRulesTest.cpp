#include <gtest/gtest.h>

#include <cmath>

#include "riding/DriveRules.h"
#include "riding/GearRules.h"

using namespace TarvelScripts;

namespace {

struct GearCase {
    float speed;
    int gears;
    int gear;
    float ratio;
};

TEST(GearRules, GearAndRatioBySpeed) {
    const GearCase cases[] = {
        {0.0f, 5, 1, 0.0f},    // a bike starts in gear 1
        {5.0f, 5, 2, 0.0f},    // each further 5 m/s adds a gear
        {7.5f, 5, 2, 0.5f},
        {30.0f, 5, 5, 1.0f},   // clamped to the top gear, ratio full
        {100.0f, 5, 5, 1.0f},
        {3.0f, 1, 1, 1.0f},    // a single gear
    };
    for (const GearCase& c : cases) {
        GearReading r = ComputeGear(c.speed, c.gears);
        EXPECT_EQ(r.gear, c.gear) << c.speed;
        EXPECT_FLOAT_EQ(r.ratio, c.ratio) << c.speed;
    }
}

TEST(GearRules, NoGearsOrBadSpeedNeverGiveNaN) {
    for (int gears : {0, -3}) {
        for (float speed : {0.0f, 4.0f, INFINITY, NAN}) {
            GearReading r = ComputeGear(speed, gears);
            EXPECT_FALSE(std::isnan(r.ratio));
            EXPECT_GE(r.gear, 0);
            EXPECT_LE(r.gear, 1);
        }
    }
    EXPECT_EQ(ComputeGear(0.0f, 0).gear, 1);  // read as a single gear: the bike still drives
}

EngineSettings Engine5() {
    EngineSettings e;
    e.numOfGears = 5;
    e.torque = 100.0f;
    e.topSpeed = 30.0f;
    e.reversingSpeed = 5.0f;
    e.currentGear = 2;
    e.gearRatio = 0.25f;
    // A line, 2000 + 1000 x, so each evaluation point shows in the sum.
    e.accelerationCurve = engine::AnimationCurve::Linear(-1.0f, 1000.0f, 1.0f, 3000.0f);
    return e;
}

struct DriveCase {
    const char* name;
    float raw;
    float accel;
    float speed;
    float forwardSpeed;
    bool airborne;
    bool drive, push, reverse, brake;
};

TEST(DriveRules, WhichForcesActByInputSpeedAndAir) {
    const DriveCase cases[] = {
        {"throttle on the ground", 1, 1, 10, 10, false, true, true, false, false},
        {"throttle in the air drives the wheel only", 1, 1, 10, 10, true, true, false, false, false},
        {"throttle above top speed", 1, 1, 31, 31, false, false, false, false, false},
        {"brake rolling forward fast", -1, -1, 10, 10, false, false, false, false, true},
        {"brake rolling forward slowly also reverses", -1, -1, 3, 3, false, false, false, true, true},
        {"reverse while rolling back", -1, -1, 3, -3, false, false, false, true, false},
        {"brake above top speed still brakes", -1, -1, 31, 31, false, false, false, false, true},
        {"brake in the air does nothing", -1, -1, 3, 3, true, false, false, false, false},
        {"no input", 0, 0, 10, 10, false, false, false, false, false},
        {"touch throttle scale", 2, 1, 10, 10, false, true, true, false, false},
    };
    const EngineSettings e = Engine5();
    for (const DriveCase& c : cases) {
        DriveInput in{c.raw, c.accel, false, c.speed, c.forwardSpeed, c.airborne};
        DriveOutput out = ComputeDrive(in, e, 15.0f);
        EXPECT_EQ(out.drive, c.drive) << c.name;
        EXPECT_EQ(out.push, c.push) << c.name;
        EXPECT_EQ(out.reverse, c.reverse) << c.name;
        EXPECT_EQ(out.brake, c.brake) << c.name;
        EXPECT_FLOAT_EQ(out.currentThrottle, c.raw) << c.name;
        EXPECT_EQ(out.isReversing, c.forwardSpeed < 0) << c.name;
    }
}

TEST(DriveRules, ForceSizes) {
    struct Case {
        const char* name;
        DriveInput in;
        int gear;
        float rearTorque, bodyForce, throttle;
    } const cases[] = {
        // Torque × input; the push reads the curve at the gear ratio 0.25: 2250.
        {"throttle", {1, 0.5f, false, 10, 10, false}, 2, 50.0f, 2250.0f, 1.0f},
        // Below the reversing speed the brake (2 × curve(-0.5) = 3000) and the reverse (1500 / 2)
        // both pull back.
        {"brake and reverse", {-1, -0.5f, false, 3, 3, false}, 2, 0.0f, -3750.0f, -1.0f},
        {"brake only", {-1, -0.5f, false, 10, 10, false}, 2, 0.0f, -3000.0f, -1.0f},
        {"reverse while rolling back", {-1, -1.0f, false, 3, -3, false}, 2, 0.0f, -500.0f, -1.0f},
        // A gear change (gear 0) cuts the torque but not the push.
        {"shift cut", {1, 1, false, 10, 10, false}, 0, 0.0f, 2250.0f, 1.0f},
        // A held wheelie without throttle: 0.4 of the torque and the curve at 0.2: 2200.
        {"held wheelie", {0, 0, true, 8, 8, false}, 2, 40.0f, 2200.0f, 0.4f},
        {"held wheelie in the air", {0, 0, true, 8, 8, true}, 2, 40.0f, 0.0f, 0.4f},
        {"held wheelie too fast", {0, 0, true, 15, 15, false}, 2, 0.0f, 0.0f, 0.4f},
        // With throttle the ordinary drive applies and the engine hears the raw input.
        {"wheelie with throttle", {1, 1, true, 8, 8, false}, 2, 100.0f, 2250.0f, 1.0f},
        {"touch throttle", {2, 1, false, 8, 8, false}, 2, 100.0f, 2250.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSettings e = Engine5();
        e.currentGear = c.gear;
        const DriveOutput out = ComputeDrive(c.in, e, 15);
        EXPECT_FLOAT_EQ(out.rearTorque, c.rearTorque);
        EXPECT_FLOAT_EQ(out.bodyForce, c.bodyForce);
        EXPECT_FLOAT_EQ(out.currentThrottle, c.throttle);
    }
}

TEST(DriveRules, HeldWheelieFlags) {
    const EngineSettings e = Engine5();
    DriveOutput g = ComputeDrive({0, 0, true, 8, 8, false}, e, 15);
    EXPECT_TRUE(g.wheelieDrive);
    EXPECT_TRUE(g.wheeliePush);
    DriveOutput air = ComputeDrive({0, 0, true, 8, 8, true}, e, 15);
    EXPECT_TRUE(air.wheelieDrive);
    EXPECT_FALSE(air.wheeliePush);
    DriveOutput fast = ComputeDrive({0, 0, true, 15, 15, false}, e, 15);
    EXPECT_FALSE(fast.wheelieDrive);
    DriveOutput thr = ComputeDrive({1, 1, true, 8, 8, false}, e, 15);
    EXPECT_FALSE(thr.wheelieDrive);
    EXPECT_TRUE(thr.drive);
}

}  // namespace
