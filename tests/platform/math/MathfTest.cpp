/*
 * Runs the scalar helpers through tables of inputs and expected outputs, then steps the damped
 * motion functions over time. The tables pin edge behaviour: ties, reversed bounds, NaN, zero
 * lengths and the wrap at 360 degrees. The damping tests feed each result and its velocity back
 * into the next call, since the velocity argument is state that the caller keeps. They check the
 * path as well as the end, so a value that passes the target and comes back still fails.
 */
#include "platform/math/Mathf.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, RoundHalfToEvenTable) {
    struct Case {
        double in;
        int out;
    };
    // Halves go to the even neighbour, so 70.5 falls to 70 while 71.5 rises to 72. Values too
    // large for an int stop at its limits.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},  {3.5, 4},   {70.5, 70}, {71.5, 72},
                          {-0.5, 0},  {-1.5, -2}, {-2.5, -2}, {0.49, 0},  {0.51, 1},  {-0.51, -1},
                          {2.0, 2},   {-3.0, -3}, {1e12, std::numeric_limits<int>::max()},
                          {-1e12, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
        // The float overload must agree; halves survive the cast exactly.
        EXPECT_EQ(Mathf::RoundHalfToEven(static_cast<float>(c.in)), c.out) << c.in;
    }
    // NaN rounds to 0.
    EXPECT_EQ(Mathf::RoundHalfToEven(std::nan("")), 0);
}

TEST(Mathf, DeltaAngleTable) {
    struct Case {
        float a, b, delta;
    };
    // The result lies above -180 and up to 180: 0 to 190 is 190 - 360 = -170, and a half turn
    // reads as +180 in either direction.
    const Case cases[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180},  {180, 0, 180}, {0, 190, -170},
                          {0, -180, 180}, {720, 10, 10},  {-30, 30, 60},  {90, 90, 0},   {0, 540, 180}};
    for (const auto& c : cases) {
        const float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.a << " -> " << c.b;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Mathf, ClampToleratesReversedBounds) {
    struct Case {
        float v, lo, hi, out;
    };
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10},
                          // lo > hi: lo wins whatever the value.
                          {5, 10, 0, 10}, {-5, 10, 0, 10}, {50, 10, 0, 10}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.out);
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    // NaN takes the lower bound.
    EXPECT_EQ(Mathf::Clamp(std::nanf(""), 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // Equal ends give 0 where a plain division would be by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step of 3 would reach 12, so it stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The short way is 15 degrees, less than the step, so the target comes back as given, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(355, 10, 30), 10, 1e-4f);
    // Half of the 20 degree short way is added to 350, and the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(725, 360), 5, 1e-3f);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0);
    // The wave has a period of 4: 3 is on the way down, 4 - 3 = 1, and 5 is on the next way up, 5
    // - 4 = 1.
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(5, 2), 1, 1e-5f);
    EXPECT_EQ(Mathf::PingPong(5, 0), 0);
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    struct Start {
        float x, v;  // a fast run towards the target would carry a plain spring past it
    };
    // Steps run from far below the smoothing time of 0.3 to above it, where a coarse integration
    // would be most likely to overshoot.
    for (float dt : {0.001f, 0.02f, 0.1f, 0.5f}) {
        for (const Start start : {Start{0, 0}, Start{20, 0}, Start{0, 80}, Start{20, -80}}) {
            const float target = 10.0f;
            float x = start.x;
            float v = start.v;
            // The side the run starts on decides which side of the target it has to stay on.
            const bool rising = target > start.x;
            for (int i = 0; i < 20000 && x != target; ++i) {
                x = Mathf::SmoothDamp(x, target, v, 0.3f, dt);
                EXPECT_TRUE(rising ? x <= target : x >= target) << "dt " << dt << " x " << x;
            }
            EXPECT_NEAR(x, target, 1e-3f) << "dt " << dt;
        }
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroStep) {
    float v = 0.0f;
    float x = 0.0f;
    for (int i = 0; i < 10; ++i) x = Mathf::SmoothDamp(x, 100.0f, v, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(x, 5.0f + 1e-3f);  // 1 s at 5 units/s at most
    v = 3.0f;
    // A step of no time must leave position and velocity alone; a velocity taken as distance over
    // time would divide by zero here.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 10.0f, v, 0.3f, 0.0f), 4.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST(Mathf, SmoothDampVectorNoOvershoot) {
    glm::vec3 x(0.0f);
    glm::vec3 v(0.0f);
    const glm::vec3 target(3, -4, 12);
    for (int i = 0; i < 2000; ++i) {
        x = Mathf::SmoothDamp(x, target, v, 0.2f, 0.05f);
        // The start is the origin, so this product stays positive until x crosses the plane
        // through the target.
        EXPECT_GE(glm::dot(target - x, target), -1e-4f);  // never past the target
    }
    EXPECT_LT(glm::length(x - target), 1e-3f);
}

TEST(Mathf, SmoothDampAngleTakesShortWayAcross360) {
    float angle = 350.0f;
    float v = 0.0f;
    float prev = angle;
    for (int i = 0; i < 500; ++i) {
        // The angle runs on past 360 to 370 without wrapping, which keeps the upward check below
        // meaningful.
        angle = Mathf::SmoothDampAngle(angle, 10.0f, v, 0.2f, 0.02f);
        EXPECT_GE(angle, prev - 1e-4f);  // only upward
        EXPECT_LE(angle, 370.0f + 1e-3f);
        prev = angle;
    }
    EXPECT_NEAR(Mathf::Repeat(angle, 360.0f), 10.0f, 1e-2f);
    // And the other way: 10 towards 350 goes down.
    angle = 10.0f;
    // The velocity left from the first run points upward and would spoil the single step.
    v = 0.0f;
    angle = Mathf::SmoothDampAngle(angle, 350.0f, v, 0.2f, 0.02f);
    EXPECT_LT(angle, 10.0f);
}

}  // namespace
}  // namespace engine
