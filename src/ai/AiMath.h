#pragma once
// The small vector rules the AI drivers share. Axes are the game's (x right, y up, z forward)
// with the component cross product, so cross(forward, up) points left.
#include <glm/glm.hpp>

namespace OrvaneVehicleAi::AiMath {

// v scaled to unit length, or the zero vector when its length is 0.00001 or less.
glm::vec3 Unit(glm::vec3 v);
// Unsigned angle between a and b (degrees, 0..180); 0 when the product of their lengths is below 1e-15.
float Angle(glm::vec3 a, glm::vec3 b);
// Angle from `from` to `to` about world up (degrees), positive to the right; an exact 0 of the
// side test counts as positive.
float SignedAngleAboutUp(glm::vec3 from, glm::vec3 to);
float Clamp01(float x);
// +1 for 0 and above, -1 below.
float SignOrPlus(float x);

}  // namespace OrvaneVehicleAi::AiMath
