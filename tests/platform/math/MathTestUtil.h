/*
 * Gives the math tests tolerant comparisons of vectors and rotations that print both vectors, or
 * the angle between the rotations, on failure.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"

namespace engine::test {

inline ::testing::AssertionResult VecNear(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    // A NaN distance fails this comparison, so broken values never pass as near.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float tolDeg = 0.01f) {
    const float angle = Angle(a, b);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace engine::test
