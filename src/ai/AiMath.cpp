/*
 * Guards the vector helpers against degenerate input, so that zero-length vectors give 0 instead
 * of NaN.
 */
#include "ai/AiMath.h"

#include <algorithm>
#include <cmath>

namespace OrvaneVehicleAi::AiMath {

glm::vec3 Unit(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float Angle(glm::vec3 a, glm::vec3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// From (0,0,1) to (1,0,0) the cross product is (0,1,0), so the result is +90.
float SignedAngleAboutUp(glm::vec3 from, glm::vec3 to) {
    const float side = glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), glm::cross(from, to));
    return Angle(from, to) * SignOrPlus(side);
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

float SignOrPlus(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

}  // namespace OrvaneVehicleAi::AiMath
