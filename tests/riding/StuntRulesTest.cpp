#include <gtest/gtest.h>

#include <cmath>

#include "riding/BodyOrientation.h"
#include "riding/PitchFolding.h"
#include "riding/StuntLabels.h"
#include "riding/StuntRules.h"
#include "platform/math/Rotation.h"

using namespace TarvelScripts;

namespace {

TEST(StuntRules, CountingThresholds) {
    struct Case {
        float pitch, speed;
        bool wheelie, stoppie;
    } const cases[] = {
        {-5.0f, 10.0f, false, false},  // exactly 5 degrees does not count
        {-5.1f, 10.0f, true, false},
        {-30.0f, 3.0f, false, false},  // 3 m/s is not enough
        {-30.0f, 3.1f, true, false},
        {3.0f, 10.0f, false, false},   // stoppie needs more than 3 degrees down
        {3.1f, 10.0f, false, true},   // a small nose-down counts as a stoppie only
        {10.0f, 2.0f, false, false},   // and more than 2 m/s
        {10.0f, 2.1f, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelieCounts(c.pitch, c.speed), c.wheelie) << c.pitch << " " << c.speed;
        EXPECT_EQ(StoppieCounts(c.pitch, c.speed), c.stoppie) << c.pitch << " " << c.speed;
    }
}

TEST(StuntRules, ScoreAndCashRoundHalfToEven) {
    EXPECT_FLOAT_EQ(StuntScore(2.0f, 1.25f), 4.5f);
    struct Case {
        float score;
        int cash;
        const char* label;
    } const cases[] = {{4.5f, 4, "$4"}, {5.5f, 6, "$5"}, {4.6f, 5, "$4"}, {4.4999f, 4, "$4"}, {0.0f, 0, "$0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(StuntCash(c.score), c.cash) << c.score;
        EXPECT_EQ(ScoreLabel(c.score), c.label) << c.score;
    }
    // A wheelie counted step by step as the handler does: 100 steps of 0.02 s sum to
    // 1.9999987 in floats (score 4.4999971, pays 4); 101 steps to 2.0199988 (4.5449972, pays 5).
    struct Counted {
        int steps;
        int paid;
    } const counted[] = {{100, 4}, {101, 5}};
    for (const Counted& c : counted) {
        float t = 0.0f;
        for (int i = 0; i < c.steps; ++i) t += 0.02f;
        EXPECT_EQ(StuntCash(StuntScore(t, 1.25f)), c.paid) << c.steps;
    }
}

TEST(StuntRules, LabelsAndAngleColour) {
    EXPECT_EQ(StuntTimerLabel(2.04f), "2.0s");
    EXPECT_EQ(StuntTimerLabel(0.0f), "0.0s");
    EXPECT_EQ(CashLabel(1234), "1234");
    struct Case {
        float pitch;
        const char* text;
        engine::Color colour;
    } const cases[] = {
        {-50.0f, "70\u00B0", {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
        {-75.0f, "95\u00B0", {1.0f, 0.0f, 0.0f, 1.0f}},
        {10.0f, "30\u00B0", {0.0f, 1.0f, 0.0f, 1.0f}},
        {-70.0f, "90\u00B0", {1.0f, 0.0f, 0.0f, 1.0f}},
        {-40.0f, "60\u00B0", {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
        {-39.9f, "60\u00B0", {0.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AngleLabel(c.pitch), c.text) << c.pitch;
        EXPECT_EQ(AngleColor(c.pitch), c.colour) << c.pitch;
    }
}

TEST(StuntRules, CentreOfMassShiftNeverNaN) {
    EXPECT_FLOAT_EQ(ComShiftFraction(-40.0f, 80.0f), 0.5f);
    EXPECT_FLOAT_EQ(ComShiftFraction(-100.0f, 80.0f), 1.0f);
    EXPECT_FLOAT_EQ(ComShiftFraction(30.0f, 60.0f), 0.5f);
    for (float pitch : {0.0f, 10.0f, -10.0f}) EXPECT_FLOAT_EQ(ComShiftFraction(pitch, 0.0f), 0.0f) << pitch;
}

TEST(StuntRules, StoppieBrakeStopsAtZeroAndNeverReverses) {
    const glm::vec3 f{0.0f, 0.0f, 1.0f};
    // 1000 × 0.02 would take 20 m/s: at 25 m/s it leaves 5, at 5 m/s it stops, held again it stays.
    glm::vec3 v = StoppieBrake({0.0f, -1.0f, 25.0f}, f, 1000.0f, 0.02f);
    EXPECT_FLOAT_EQ(v.z, 5.0f);
    EXPECT_FLOAT_EQ(v.y, -1.0f);
    v = StoppieBrake(v, f, 1000.0f, 0.02f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    v = StoppieBrake(v, f, 1000.0f, 0.02f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    // At 0.1 m/s or less forward (or reversing) nothing is taken.
    EXPECT_FLOAT_EQ(StoppieBrake({0, 0, 0.1f}, f, 1000.0f, 0.02f).z, 0.1f);
    EXPECT_FLOAT_EQ(StoppieBrake({0, 0, -3.0f}, f, 1000.0f, 0.02f).z, -3.0f);
    // A gentle brake takes exactly its share.
    EXPECT_FLOAT_EQ(StoppieBrake({0, 0, 10.0f}, f, 50.0f, 0.02f).z, 9.0f);
}

TEST(StuntRules, GroundContactTable) {
    struct Case {
        const char* name;
        bool active, crashed;
        float impact, pitch;
        bool protection;
        GroundLanding outcome;
    } const cases[] = {
        {"hard steep landing crashes", true, false, 10.0f, -85.0f, false, GroundLanding::Crash},
        {"exactly at the thresholds crashes", true, false, 8.0f, -80.0f, false, GroundLanding::Crash},
        {"protection turns the crash into a snap", true, false, 10.0f, -85.0f, true, GroundLanding::Snap},
        {"soft steep landing scrapes", true, false, 5.0f, -85.0f, false, GroundLanding::Snap},
        {"shallow hard landing scrapes", true, false, 10.0f, -30.0f, false, GroundLanding::Snap},
        {"a touch of 1 or less is nothing", true, false, 1.0f, -85.0f, false, GroundLanding::None},
        {"no stunt running", false, false, 10.0f, -85.0f, false, GroundLanding::None},
        {"already crashed", true, true, 10.0f, -85.0f, false, GroundLanding::None},
    };
    for (const Case& c : cases) {
        GroundContactInput in;
        in.stuntActive = c.active;
        in.hasCrashed = c.crashed;
        in.impact = c.impact;
        in.pitch = c.pitch;
        in.protectionOn = c.protection;
        EXPECT_EQ(ClassifyGroundContact(in), c.outcome) << c.name;
    }
    // The snap brings a nose beyond the crash angle back to it and keeps shallower pitches.
    EXPECT_FLOAT_EQ(SnappedPitch(-85.0f, -80.0f), -80.0f);
    EXPECT_FLOAT_EQ(SnappedPitch(-30.0f, -80.0f), -30.0f);
    EXPECT_FLOAT_EQ(SnappedPitch(20.0f, -80.0f), 20.0f);
}

TEST(PitchFolding, EulerPitchFoldsToSigned) {
    struct Case {
        float eulerX, pitch;
    } const cases[] = {{350.0f, -10.0f}, {10.0f, 10.0f}, {15.0f, 15.0f}, {0.0f, 0.0f},
                       {180.0f, 180.0f}, {180.5f, -179.5f}, {270.0f, -90.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FoldPitch(c.eulerX), c.pitch) << c.eulerX;
    // A nose-up body reads negative.
    EXPECT_NEAR(FoldPitch(engine::EulerAngles(engine::Euler(-30.0f, 45.0f, 0.0f)).x), -30.0f, 1e-3f);
}

float AngleBetween(glm::quat a, glm::quat b) { return engine::Angle(a, b); }

TEST(BodyOrientation, FourBranches) {
    BodyOrientationInput in;
    in.current = engine::Euler(-20.0f, 90.0f, 15.0f);
    in.roll = -5.0f;
    in.groundSnapSensitivity = 2.0f;
    in.dt = 0.02f;

    // Set outright: pitch and heading kept, roll replaced.
    in.freestyle = false;
    auto set = HeldBodyRotation(in);
    ASSERT_TRUE(set);
    EXPECT_LT(AngleBetween(*set, engine::Euler(-20.0f, 90.0f, -5.0f)), 0.01f);

    // Freestyle with stunt mode: untouched.
    in.freestyle = true;
    in.stuntMode = true;
    EXPECT_FALSE(HeldBodyRotation(in));

    // Freestyle grounded eases ten times faster than in the air, which also levels the pitch.
    in.stuntMode = false;
    in.airborne = false;
    auto ground = HeldBodyRotation(in);
    in.airborne = true;
    auto air = HeldBodyRotation(in);
    ASSERT_TRUE(ground && air);
    const glm::quat groundTarget = engine::Euler(-20.0f, 90.0f, -5.0f);
    const float before = AngleBetween(in.current, groundTarget);
    EXPECT_NEAR(AngleBetween(*ground, groundTarget), before * (1.0f - 0.4f), 0.3f);
    const glm::quat airTarget = engine::Euler(0.0f, 90.0f, -5.0f);
    EXPECT_NEAR(AngleBetween(*air, airTarget), AngleBetween(in.current, airTarget) * (1.0f - 0.04f), 0.3f);

    // A factor above 1 is clamped: the target is reached, not overshot.
    in.airborne = false;
    in.groundSnapSensitivity = 1000.0f;
    EXPECT_LT(AngleBetween(*HeldBodyRotation(in), groundTarget), 0.01f);
}

}  // namespace
