/*
 * Checks the vector helpers against small tables of hand-worked inputs and results, compared
 * within a tolerance. Angles between vectors go in and out in degrees, while the turning step of
 * RotateTowards is in radians. Zero vectors appear among the inputs throughout, because the
 * helpers must return a defined value for them instead of dividing by a zero length.
 */
#include "platform/math/VectorMath.h"

#include <gtest/gtest.h>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using test::VecNear;

TEST(VectorMath, SignedAngleFollowsYawConvention) {
    struct Case {
        glm::vec3 from, to, axis;
        float angle;
    };
    // Swapping from and to flips the sign: Forward to Right about Up is 90, Right to Forward is
    // -90. Length has no effect, and a zero vector gives 0.
    const Case cases[] = {
        {Forward, Right, Up, 90},   {Forward, Left, Up, -90},     {Right, Forward, Up, -90},
        {Forward, Down, Right, 90},  // pitch: nose down is positive about x
        {Forward, Back, Up, 180},   {Forward, Forward * 3.0f, Up, 0}, {glm::vec3(0), Right, Up, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.angle, 1e-3f);
    EXPECT_NEAR(Angle(Forward, glm::vec3(1, 0, 1)), 45.0f, 1e-4f);
    // The cosine of so small an angle rounds to 1 in float, so an arccosine of the dot product
    // would give 0 and miss this tolerance.
    EXPECT_NEAR(Angle(Forward, glm::vec3(1e-4f, 0, 1)), glm::degrees(1e-4f), 1e-5f);
}

TEST(VectorMath, ProjectClampMove) {
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, glm::vec3(0)), {1, 2, 3}));
    // Length 5 cut to 2.5 halves each component; a limit above 5 changes nothing, and a negative
    // one gives zero.
    EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, -1), glm::vec3(0)));
    EXPECT_TRUE(VecNear(MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0}));
    EXPECT_TRUE(VecNear(MoveTowards({9, 0, 0}, {10, 0, 0}, 4), {10, 0, 0}));
    EXPECT_TRUE(VecNear(SafeNormalize(glm::vec3(0)), glm::vec3(0)));
}

TEST(VectorMath, RotateTowardsTurnsByAtMostTheStepAndKeepsZeroSafe) {
    const float quarter = glm::radians(90.0f);
    struct Case {
        glm::vec3 current, target;
        float maxRadians, maxLength;
        glm::vec3 expected;
    };
    // Direction and length move separately. In the third row the turn completes while the length
    // goes from 2 towards 5 by at most 1, hence Right * 3.
    const Case cases[] = {
        {Forward, Right * 5.0f, quarter / 2.0f, 0.0f, glm::normalize(glm::vec3(1, 0, 1))},  // half way, length kept
        {Forward, Right, 10.0f, 0.0f, Right},                                                // never past the target
        {Forward * 2.0f, Right * 5.0f, 10.0f, 1.0f, Right * 3.0f},                          // length moves by its step
        {Forward, Back, quarter, 0.0f, Right},                                               // opposite: turns about y
        {Forward, glm::vec3(0), 1.0f, 0.0f, Forward},                                        // zero target: unchanged
        {glm::vec3(0), Right, 1.0f, 0.5f, Right * 0.5f},                                     // zero current: moves
    };
    for (const auto& c : cases) {
        const glm::vec3 got = RotateTowards(c.current, c.target, c.maxRadians, c.maxLength);
        EXPECT_TRUE(VecNear(got, c.expected)) << got.x << " " << got.y << " " << got.z;
    }
}

}  // namespace
}  // namespace engine
