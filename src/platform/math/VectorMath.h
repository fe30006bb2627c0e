#pragma once
// Vector helpers with the game's axes: x right, y up, z forward. Angles are in degrees.
#include <glm/glm.hpp>

namespace engine {

inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 Back{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Down{0.0f, -1.0f, 0.0f};

// Unsigned angle between two directions (0..180); 0 when either is zero.
float Angle(glm::vec3 from, glm::vec3 to);
// Angle from -> to, positive when turning about axis the game's way (yaw: forward to right is +90).
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
// Part of v along normal (normal need not be unit; a zero normal gives zero).
glm::vec3 Project(glm::vec3 v, glm::vec3 normal);
// v with its component along normal removed (a zero normal leaves v as it is).
glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal);
// v shortened to at most maxLength; a maxLength of 0 or less gives zero.
glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength);
// Steps current towards target by at most maxDistance, never past it.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
// Unit vector, or zero when v is (nearly) zero, where glm::normalize would give NaN.
glm::vec3 SafeNormalize(glm::vec3 v);
// Turns current towards target by at most maxRadians (never past it) while its length moves
// towards target's by at most maxLengthDelta. With either vector zero only the length moves
// (as MoveTowards), so a zero target never yields NaN.
glm::vec3 RotateTowards(glm::vec3 current, glm::vec3 target, float maxRadians, float maxLengthDelta);

}  // namespace engine
