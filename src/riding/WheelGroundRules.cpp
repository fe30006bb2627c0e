/*
 * Stateless rules for wheels and body near the ground: friction damps a wheel's sideways speed,
 * and a ray's hit distance decides whether the bike is airborne.
 */
#include "riding/WheelGroundRules.h"

#include "platform/math/Mathf.h"

namespace TarvelScripts {

float SideDampingFactor(glm::vec2 friction) {
    const float sum = friction.x + friction.y;
    // Handled apart to avoid dividing by zero: no friction keeps all sideways speed, a negative
    // sum keeps none. Friction of 1 and 1 keeps half.
    if (sum <= 0.0f) return sum == 0.0f ? 1.0f : 0.0f;
    return engine::Mathf::Clamp(1.0f / sum, 0.0f, 1.0f);
}

glm::vec3 DampSideways(glm::vec3 localVelocity, glm::vec2 friction, bool hit, float hitDistance) {
    if (!hit || !(hitDistance < kSideDampingReach)) return localVelocity;
    localVelocity.x *= SideDampingFactor(friction);
    return localVelocity;
}

bool AirborneAfterRay(bool previous, bool hit, float hitDistance) {
    return hit ? hitDistance > kAirborneHitDistance : previous;
}

}  // namespace TarvelScripts
