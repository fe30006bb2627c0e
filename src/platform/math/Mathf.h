#pragma once
// Scalar helpers in the game's usual vocabulary. Angles are in degrees.
#include <limits>

#include <glm/glm.hpp>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// Smallest positive float, as used by Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// max(lo, min(value, hi)): when lo > hi the result is lo, so a bad range never crashes and lo wins.
float Clamp(float value, float lo, float hi);
double Clamp(double value, double lo, double hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);

float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// Like MoveTowards, taking the short way round the circle.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Lerp of angles the short way round; t clamped to 0..1. The result is not wrapped to 0..360.
float LerpAngle(float a, float b, float t);

// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// t wrapped into [0, length); a length of 0 (or less) gives 0.
float Repeat(float t, float length);
// t bouncing between 0 and length; a length of 0 (or less) gives 0.
float PingPong(float t, float length);

bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);
// Rounds halves to the nearest even integer (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
// NaN gives 0; values beyond the int range saturate.
int RoundHalfToEven(float value);
int RoundHalfToEven(double value);
inline int RoundToInt(float value) { return RoundHalfToEven(value); }

// Critically damped spring towards target that never overshoots it. velocity is state the caller keeps
// between calls (units per second). smoothTime is roughly the time to reach the target (s), deltaTime the
// step (s). A deltaTime of 0 or less leaves current and velocity unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float maxSpeed = Infinity);
// SmoothDamp for angles, taking the short way round; the result is not wrapped (350 -> 10 runs up to 370).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

}  // namespace engine::Mathf
