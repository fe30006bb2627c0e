/*
 * Float vector operations guarded against zero-length input, so a degenerate vector yields a zero
 * vector, a zero angle or the target itself rather than a division by zero. SignedAngle builds on
 * Angle, ProjectOnPlane on Project, and RotateTowards on both MoveTowards and ProjectOnPlane. The
 * functions keep no state.
 */
#include "platform/math/VectorMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
// Mostly compared with squared lengths, so a vector shorter than about 3e-8 counts as zero.
constexpr float kTinySq = 1e-15f;
}

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float sq = glm::dot(v, v);
    return sq > kTinySq ? v / std::sqrt(sq) : glm::vec3(0.0f);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Written as a negated comparison so that NaN input also returns 0.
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
    // Dividing by the squared length makes up for a normal that is not unit: v (3,4,0) on normal
    // (0,2,0) gives 8 / 4 = 2, hence (0,4,0).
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
    // A negative maxDistance skips the arrival test, so the step below leads away from target.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    return current + delta * (maxDistance / std::sqrt(sq));
}

glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxRadians, float maxLengthDelta) {
    const float currentLength = glm::length(current);
    const float targetLength = glm::length(target);
    if (!(currentLength * currentLength > kTinySq) || !(targetLength * targetLength > kTinySq)) {
        return MoveTowards(current, target, maxLengthDelta);
    }
    const glm::vec3 from = current / currentLength;
    const glm::vec3 to = target / targetLength;
    const float lengthStep = std::clamp(targetLength - currentLength, -maxLengthDelta, maxLengthDelta);
    const float length = currentLength + (maxLengthDelta >= 0.0f ? lengthStep : 0.0f);

    glm::vec3 axis = glm::cross(from, to);
    const float angle = std::atan2(glm::length(axis), glm::dot(from, to));
    if (!(maxRadians > 0.0f)) return from * length;
    // The remaining angle fits in this step, so landing on the target direction avoids
    // overshooting it.
    if (maxRadians >= angle) return to * length;
    if (!(glm::dot(axis, axis) > kTinySq)) {
        // Opposite directions: any axis across them will do; prefer turning about y.
        axis = ProjectOnPlane(glm::vec3(0.0f, 1.0f, 0.0f), from);
        // When from itself lies along y, the projection above vanishes and x serves instead.
        if (!(glm::dot(axis, axis) > kTinySq)) axis = ProjectOnPlane(glm::vec3(1.0f, 0.0f, 0.0f), from);
    }
    const glm::quat turn = glm::angleAxis(maxRadians, glm::normalize(axis));
    return (turn * from) * length;
}

}  // namespace engine

