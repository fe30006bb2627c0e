/*
 * Checks small riding rules as plain functions, without an engine or scene: axis smoothing, the
 * speed readout, the stuck timer and the wheel's ground tests. Most state is passed in and
 * returned, but the stuck rule updates a timer and a latch that the caller keeps between steps.
 * The cases sit on and around each limit, where a changed comparison or clamp would show first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "riding/AxisSmoothing.h"
#include "riding/SpeedReadout.h"
#include "riding/StuckRule.h"
#include "riding/WheelGroundRules.h"

using namespace TarvelScripts;

namespace {

struct SmoothCase {
    const char* name;
    float value, raw, sensitivity, gravity, dt;
    float expected;
};

TEST(AxisSmoothing, RiseClampReverseAndDecay) {
    // The reversal gives 0.1 - 1 × 3 × 0.1 = -0.2, with no jump to 0 first. Decay from 0.05 would
    // overshoot to 0.05 - 2 × 0.1 = -0.15, so it is held at 0.
    const SmoothCase cases[] = {
        {"rises by raw x sensitivity x dt", 0.0f, 1.0f, 3.0f, 3.0f, 0.1f, 0.3f},
        {"clamped at 1", 0.9f, 1.0f, 3.0f, 3.0f, 0.1f, 1.0f},
        {"touch raw 2 doubles the rate", 0.0f, 2.0f, 1.0f, 1.0f, 0.02f, 0.04f},
        {"reversal moves through 0 without a snap", 0.1f, -1.0f, 3.0f, 3.0f, 0.1f, -0.2f},
        {"released positive decays by gravity", 0.5f, 0.0f, 3.0f, 2.0f, 0.1f, 0.3f},
        {"released negative decays toward 0", -0.5f, 0.0f, 3.0f, 2.0f, 0.1f, -0.3f},
        {"decay stops at 0 and never flips", 0.05f, 0.0f, 3.0f, 2.0f, 0.1f, 0.0f},
        {"negative decay stops at 0", -0.05f, 0.0f, 3.0f, 2.0f, 0.1f, 0.0f},
    };
    for (const SmoothCase& c : cases) {
        EXPECT_NEAR(SmoothAxis(c.value, c.raw, c.sensitivity, c.gravity, c.dt), c.expected, 1e-6f) << c.name;
    }
}

// Each step adds 2 × 1 × 0.02 = 0.04, so 1 is reached after 25 steps, which is 0.5 s. The cap of
// 1000 steps ends the loop if the value never gets there.
TEST(AxisSmoothing, HoldingForwardOnTouchReachesOneInHalfASecond) {
    float v = 0.0f;
    int steps = 0;
    while (v < 1.0f && steps < 1000) {
        v = SmoothAxis(v, 2.0f, 1.0f, 1.0f, 0.02f);
        ++steps;
    }
    EXPECT_EQ(steps, 25);
}

TEST(SpeedReadout, RoundsHalfToEvenAndFlagsOverspeedFrom71) {
    struct Case {
        float kmh;
        int shown;
        bool overspeed;
    } const cases[] = {
        {70.4f, 70, false}, {70.5f, 70, false}, {71.1f, 71, true}, {71.5f, 72, true}, {0.49f, 0, false}, {2.5f, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundKmh(c.kmh), c.shown) << c.kmh;
        // Overspeed is judged on the rounded number, so 70.5 shows as 70 and is not flagged.
        EXPECT_EQ(IsOverspeed(RoundKmh(c.kmh)), c.overspeed) << c.kmh;
    }
    EXPECT_EQ(SpeedReadoutKmh(20.0f), 72);
    EXPECT_EQ(SpeedReadoutKmh(0.0f), 0);
}

TEST(StuckRule, RaisesOnceAtTheStepThatReachesTwoSeconds) {
    // Steps whose sum is exact in floats, so the step that reaches 2 s is known: 2 / dt.
    struct Case {
        float dt;
        int raisingStep;  // 1-based
    } const cases[] = {{0.25f, 8}, {0.015625f, 128}, {0.5f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        float timer = 0.0f;
        bool isStuck = false;
        std::vector<int> raisedAt;
        // Running to twice the raising step would expose a second raise while the input is still
        // held; for 0.25 s steps that is 16 steps with one raise, at step 8.
        for (int step = 1; step <= 2 * c.raisingStep; ++step) {
            if (StepStuckRule(timer, isStuck, 1.0f, 0.15f, c.dt, 2.0f, 0.2f)) raisedAt.push_back(step);
            // One step early the timer is still short: 7 × 0.25 = 1.75 s.
            if (step == c.raisingStep - 1) {
                EXPECT_FALSE(isStuck);
            }
        }
        EXPECT_EQ(raisedAt, std::vector<int>{c.raisingStep});
        EXPECT_TRUE(isStuck);
    }
}

TEST(StuckRule, ReleasingOrMovingResetsTimerAndLatch) {
    float timer = 0.0f;
    bool isStuck = false;
    // 150 steps of 0.02 s make 3 s, well past the 2 s limit, so rounding in the sum does not
    // matter.
    for (int i = 0; i < 150; ++i) StepStuckRule(timer, isStuck, 1.0f, 0.15f, 0.02f, 2.0f, 0.2f);
    ASSERT_TRUE(isStuck);
    // Releasing the throttle (|raw| <= 0.1) resets the timer and the latch.
    StepStuckRule(timer, isStuck, 0.1f, 0.15f, 0.02f, 2.0f, 0.2f);
    EXPECT_FLOAT_EQ(timer, 0.0f);
    EXPECT_FALSE(isStuck);
    // Moving also resets; a brake held at a standstill counts as well.
    for (int i = 0; i < 50; ++i) StepStuckRule(timer, isStuck, -2.0f, 0.0f, 0.02f, 2.0f, 0.2f);
    // 50 steps add up to about 1 s, and the bound of 0.9 leaves room for float rounding.
    EXPECT_GT(timer, 0.9f);
    // The input is still held here; the speed of 0.3, above the limit of 0.2, is what resets the
    // timer.
    StepStuckRule(timer, isStuck, -2.0f, 0.3f, 0.02f, 2.0f, 0.2f);
    EXPECT_FLOAT_EQ(timer, 0.0f);
}

TEST(WheelGroundRules, SideDampingOnlyWithinHalfAMetreOfGround) {
    const glm::vec3 v{4.0f, 0.5f, 10.0f};
    // The factor is 1 / (1.5 + 2.5), so a sideways speed of 4 becomes 1 when damped.
    const glm::vec2 friction{1.5f, 2.5f};  // k = 1 / 4
    struct Case {
        bool hit;
        float distance;
        float x;
    } const cases[] = {{true, 0.3f, 1.0f}, {true, 0.49f, 1.0f}, {true, 0.5f, 4.0f}, {true, 3.0f, 4.0f}, {false, 0.0f, 4.0f}};
    // The limit is exclusive: 0.49 is damped and 0.5 is not. The last case has distance 0 but no
    // hit, so the distance must not count without one.
    for (const Case& c : cases) {
        glm::vec3 out = DampSideways(v, friction, c.hit, c.distance);
        EXPECT_FLOAT_EQ(out.x, c.x) << c.distance;
        EXPECT_FLOAT_EQ(out.y, v.y);
        EXPECT_FLOAT_EQ(out.z, v.z);
    }
    // Friction below 1 in sum would amplify; the factor is clamped to keep the speed.
    EXPECT_FLOAT_EQ(SideDampingFactor({0.2f, 0.3f}), 1.0f);
    // A sum of zero has no finite reciprocal, yet the factor must still be 1.
    EXPECT_FLOAT_EQ(SideDampingFactor({0.0f, 0.0f}), 1.0f);
}

// The arguments are the previous state, whether the ray hit, and its distance. Without a hit the
// previous state stands; with one, only a distance above 1.5 means airborne, so exactly 1.5 is
// grounded.
TEST(WheelGroundRules, AirborneKeepsItsValueOverAVoid) {
    EXPECT_TRUE(AirborneAfterRay(true, false, 0.0f));
    EXPECT_FALSE(AirborneAfterRay(false, false, 0.0f));
    EXPECT_TRUE(AirborneAfterRay(false, true, 1.6f));
    EXPECT_FALSE(AirborneAfterRay(true, true, 1.5f));
    EXPECT_FALSE(AirborneAfterRay(true, true, 1.2f));
}

}  // namespace
