/*
 * Pins down the rotation conventions in degrees: which way positive pitch, yaw and roll turn, the
 * order in which they combine and how they are read back from a quaternion. Angles go through
 * Euler to a quaternion and back through EulerAngles, and the outcome is mostly judged as a
 * rotation, because different angle triples can describe the same one. Later tests cover building
 * rotations from directions and moving between two of them. They include inputs with no unique
 * answer, such as opposite or zero vectors and pitch at vertical.
 */
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using test::SameRotation;
using test::VecNear;

const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};

// Turning input by the euler angles, given as pitch, yaw and roll in degrees, must land on
// expected.
struct AxisCase {
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

TEST(Rotation, SingleAxisConventions) {
    const AxisCase cases[] = {
        {{0, 90, 0}, kForward, kRight},     // yaw right
        {{0, 90, 0}, kRight, -kForward},
        {{0, -90, 0}, kForward, -kRight},
        {{90, 0, 0}, kForward, -kUp},       // positive pitch is nose down
        {{90, 0, 0}, kUp, kForward},
        {{0, 0, 90}, kRight, kUp},          // positive roll lifts the right side
        {{0, 0, 90}, kUp, -kRight},
        {{0, 180, 0}, kForward, -kForward},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(Euler(c.euler) * c.input, c.expected)) << "euler " << c.euler.x << "," << c.euler.y
                                                                   << "," << c.euler.z;
        // Rotate has to agree with the quaternion product.
        EXPECT_TRUE(VecNear(Rotate(Euler(c.euler), c.input), c.expected));
    }
}

TEST(Rotation, CompoundAppliesZThenXThenY) {
    // Roll 90 takes right to up, pitch 90 takes up to forward, yaw 90 takes forward to right.
    EXPECT_TRUE(VecNear(Euler(90, 90, 90) * kRight, kRight));
    // Forward: roll keeps it, pitch takes it to down, yaw keeps down.
    EXPECT_TRUE(VecNear(Euler(90, 90, 90) * kForward, -kUp));
    const glm::quat q = Euler(30, 40, 50);
    // The rightmost factor acts first, so this rolls, then pitches, then yaws.
    const glm::quat manual = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
    EXPECT_TRUE(SameRotation(q, manual));
    // The reverse order must differ, or the check above could not tell one order from the other.
    EXPECT_FALSE(SameRotation(q, AngleAxis(50, kForward) * AngleAxis(30, kRight) * AngleAxis(40, kUp)));
}

TEST(Rotation, EulerRoundTripTable) {
    const glm::vec3 cases[] = {
        {0, 0, 0},      {10, 20, 30},   {-10, 200, 350}, {45, 135, 225}, {89, 10, 20},
        {-89, 300, 5},  {89.99f, 45, 30}, {-89.99f, 45, 30}, {60, 359, 1}, {-45, -45, -45},
        {0, 720, 0},    {30, 0, 179.9f},
    };
    for (const auto& e : cases) {
        const glm::vec3 back = EulerAngles(Euler(e));
        for (int i = 0; i < 3; ++i) {
            // Angles read back lie from 0 up to but not including 360, so a pitch of -10 comes
            // back as 350. Pitch stays within 90 degrees of level, as 0 to 90 or 270 to 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;
        EXPECT_TRUE(SameRotation(Euler(back), Euler(e), 0.05f)) << e.x << "," << e.y << "," << e.z;
        // The partial readers are compared without tolerance: code may swap them for EulerAngles
        // and get the same numbers.
        EXPECT_EQ(EulerPitch(Euler(e)), back.x);
        EXPECT_EQ(EulerYaw(Euler(e)), back.y);
        EXPECT_EQ(EulerPitchYaw(Euler(e)), glm::vec3(back.x, back.y, 0.0f));
    }
}

TEST(Rotation, EulerReadBackValuesAwayFromGimbal) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // A pitch of 100 has the same effect as 180 - 100 = 80 with yaw and roll both turned by 180,
    // and that form keeps pitch in range.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical flips yaw and roll
    };
    for (const auto& c : cases) EXPECT_TRUE(VecNear(EulerAngles(Euler(c.in)), c.out, 1e-3f));
}

// At a pitch of 90 or -90, yaw and roll turn about the same axis and only their combination can be
// recovered. The angles may therefore differ from those put in, but the rotation they rebuild may
// not.
TEST(Rotation, GimbalLockReadsBackFiniteAndEquivalent) {
    for (float pitch : {90.0f, -90.0f, 89.9999f, -89.9999f}) {
        for (float yaw : {0.0f, 30.0f, 200.0f}) {
            for (float roll : {0.0f, 45.0f, 300.0f}) {
                const glm::quat q = Euler(pitch, yaw, roll);
                const glm::vec3 back = EulerAngles(q);
                // A sine rounded to just over 1 would make asin return NaN here.
                ASSERT_TRUE(std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z));
                EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f);
                EXPECT_LT(back.y, 360.0f);
                EXPECT_TRUE(SameRotation(Euler(back), q, 0.05f)) << pitch << "," << yaw << "," << roll;
                EXPECT_EQ(EulerPitch(q), back.x);
                EXPECT_EQ(EulerYaw(q), back.y);
                EXPECT_EQ(EulerPitchYaw(q), glm::vec3(back.x, back.y, 0.0f));
            }
        }
    }
}

TEST(Rotation, YawRotationTurnsAsTheYawAboutUp) {
    // Every heading, pitched up to and past vertical, rolled, and at gimbal lock.
    for (float pitch : {0.0f, 30.0f, -60.0f, 89.9999f, 90.0f, -90.0f, 120.0f}) {
        // The steps give 33 headings over two full turns, and the extra 0.3 below keeps them off
        // exact quarter turns.
        for (float yaw = -180.0f; yaw <= 540.0f; yaw += 22.5f) {
            for (float roll : {0.0f, 45.0f, 300.0f}) {
                const glm::quat q = Euler(pitch, yaw + 0.3f, roll);
                // The reference takes the long way, through the yaw angle; YawRotation has to give
                // the same turn.
                const glm::quat want = AngleAxis(EulerYaw(q), kUp);
                const glm::quat got = YawRotation(q);
                // A result of unit length can be used without normalizing it first.
                EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
                const glm::vec3 offset(1.5f, 2.4f, -6.5f);
                // The offset is about 7.1 long, so 2e-5 allows an error of roughly 3e-6 radians.
                EXPECT_TRUE(VecNear(got * offset, want * offset, 2e-5f)) << pitch << "," << yaw << "," << roll;
            }
        }
    }
    // The quaternion constructor takes w first, so this is the identity.
    EXPECT_TRUE(SameRotation(YawRotation(glm::quat(1, 0, 0, 0)), glm::quat(1, 0, 0, 0)));
}

TEST(Rotation, LookRotationAndFromTo) {
    EXPECT_TRUE(SameRotation(LookRotation(kForward), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0, 90, 0)));
    const glm::vec3 dir = glm::normalize(glm::vec3(1, -2, 3));
    const glm::quat look = LookRotation(dir, kUp);
    EXPECT_TRUE(VecNear(look * kForward, dir));
    EXPECT_NEAR(glm::dot(look * kRight, kUp), 0.0f, 1e-5f);  // no roll
    // Together with the level right axis, this rules out an upside-down result.
    EXPECT_GT(glm::dot(look * kUp, kUp), 0.0f);
    // Degenerate inputs stay defined.
    EXPECT_TRUE(VecNear(LookRotation(kUp, kUp) * kForward, kUp));
    // A zero direction gives the identity.
    EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0)));

    // One target is not of unit length, and two pairs are opposite. Opposite vectors leave the
    // turning axis open, so only where the vector lands is checked.
    const std::pair<glm::vec3, glm::vec3> pairs[] = {
        {kForward, kRight}, {kUp, glm::vec3(0, 0, -2)}, {kRight, -kRight}, {kForward, -kForward}, {kUp, kUp}};
    for (const auto& [from, to] : pairs) {
        EXPECT_TRUE(VecNear(FromToRotation(from, to) * glm::normalize(from), glm::normalize(to)));
    }
}

TEST(Rotation, InterpolationClampsAndTakesShortPath) {
    const glm::quat a = Euler(0, 10, 0);
    const glm::quat b = Euler(0, 50, 0);
    // Factors outside 0 to 1 stop at the nearer end.
    EXPECT_TRUE(SameRotation(Nlerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Nlerp(a, b, -1.0f), a));
    // Halfway from 10 to 50 degrees is 30.
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 5.0f), b));
    // -b is the same rotation; both must go the short way.
    EXPECT_TRUE(SameRotation(Nlerp(a, -b, 0.5f), Euler(0, 30, 0), 0.5f));
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 30, 0)));
    // Across 360 degrees.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f), glm::quat(1, 0, 0, 0)));
}

TEST(Rotation, AngleAndRotateTowards) {
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 50, 0)), 40.0f, 1e-3f);
    // The cosine of half this angle is 1 - 4e-9, which a float rounds to 1. An angle taken from
    // acos alone would come out as 0 and miss the tolerance.
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    // The angle is the short way round, 20 and not 340.
    EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 10, 0)), 20.0f, 1e-3f);
    const glm::quat from = Euler(0, 0, 0);
    const glm::quat to = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), Euler(0, 30, 0)));
    // A step larger than the 90 degrees left ends at the target.
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 500), to));
    // With no angle left to cover, a step divided by that angle would be a division by zero.
    EXPECT_TRUE(SameRotation(RotateTowards(to, to, 5), to));
    // The axis may have any length but zero; a zero axis gives the identity.
    EXPECT_TRUE(SameRotation(AngleAxis(90, glm::vec3(0, 5, 0)), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(90, glm::vec3(0)), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace engine
