#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace TarvelScripts {

// Side damping acts only on a wheel whose downward ray hits within this distance (m).
inline constexpr float kSideDampingReach = 0.5f;
// The body ray starts this far above the body (m) and reads airborne beyond this hit distance (m).
inline constexpr float kAirborneRayLift = 1.0f;
inline constexpr float kAirborneHitDistance = 1.5f;

// Share of sideways wheel speed kept per step: clamp(1 / (static + dynamic), 0, 1).
float SideDampingFactor(glm::vec2 friction);
// The wheel's velocity in its own axes with the sideways part damped, or unchanged when the
// wheel is not near the ground (no hit, or a hit at 0.5 m or more).
glm::vec3 DampSideways(glm::vec3 localVelocity, glm::vec2 friction, bool hit, float hitDistance);
// A ray that hits nothing (over a void) keeps the previous state.
bool AirborneAfterRay(bool previous, bool hit, float hitDistance);

}  // namespace TarvelScripts
