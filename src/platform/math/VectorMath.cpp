#include "platform/math/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTinySq = 1e-15f;
}

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float sq = glm::dot(v, v);
    return sq > kTinySq ? v / std::sqrt(sq) : glm::vec3(0.0f);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (!(denom > kTinySq)) return 0.0f;
    // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles.
    const float angle = std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to));
    return glm::degrees(angle);
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Project(glm::vec3 v, glm::vec3 normal) {
    const float sq = glm::dot(normal, normal);
    if (!(sq > kTinySq)) return glm::vec3(0.0f);
    return normal * (glm::dot(v, normal) / sq);
}

glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal) { return v - Project(v, planeNormal); }

glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength) {
    if (!(maxLength > 0.0f)) return glm::vec3(0.0f);
    const float sq = glm::dot(v, v);
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float sq = glm::dot(delta, delta);
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    return current + delta * (maxDistance / std::sqrt(sq));
}

}  // namespace engine

