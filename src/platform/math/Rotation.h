#pragma once
// Rotation helpers with the game's conventions: y up, z forward, x right.
// Positive angles: yaw about y turns +z towards +x, pitch about x turns +z down to -y,
// roll about z turns +x up to +y. Angles are in degrees throughout.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Applies z (roll) first, then x (pitch), then y (yaw): q = qy * qx * qz.
glm::quat Euler(float xDeg, float yDeg, float zDeg);
glm::quat Euler(glm::vec3 deg);
// Reads angles back in [0, 360) with the pitch taken in [-90, 90] (so x lies in [0, 90] or [270, 360)).
// At gimbal lock (pitch of +-90) the roll is reported as 0 and the yaw carries the whole turn.
glm::vec3 EulerAngles(glm::quat q);
// EulerAngles(q).x and .y alone, to the bit, for the price of one angle.
float EulerPitch(glm::quat q);
float EulerYaw(glm::quat q);
// EulerAngles(q) with its x and y to the bit and z left 0: one arctangent fewer, for callers
// that do not read the roll.
glm::vec3 EulerPitchYaw(glm::quat q);
// The turn about the world's up axis by q's yaw: AngleAxis(EulerYaw(q), up) as a rotation (to
// float rounding, maybe of the opposite sign), without the trigonometry.
glm::quat YawRotation(glm::quat q);

// Rotation of deg degrees about axis (need not be normalised; a zero axis gives identity).
glm::quat AngleAxis(float deg, glm::vec3 axis);
// Rotation whose +z looks along forward and whose +y is as close to up as possible.
// A zero forward gives identity; an up parallel to forward falls back to the shortest arc from +z.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
// Shortest rotation taking the direction of from onto the direction of to.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

// Normalised lerp along the shortest path, t clamped to 0..1.
glm::quat Nlerp(glm::quat a, glm::quat b, float t);
// Spherical interpolation along the shortest path, t clamped to 0..1.
glm::quat Slerp(glm::quat a, glm::quat b, float t);
glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t);

// Angle between two rotations (degrees, 0..180).
float Angle(glm::quat a, glm::quat b);
// Turns from towards to by at most maxDeg degrees; never passes to.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDeg);

glm::vec3 Rotate(glm::quat q, glm::vec3 v);

}  // namespace engine
