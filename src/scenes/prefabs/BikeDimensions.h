#pragma once
// Measures of the test bike, in the body's axes with the origin on the ground midway between
// the wheels (so the body ray reads airborne once the bike is 0.5 m off the ground).
#include <glm/vec3.hpp>

namespace scenes::bike {

inline constexpr float kWheelRadius = 0.34f;               // (m)
inline constexpr float kTyreWidth = 0.14f;                 // (m)
inline constexpr float kHalfWheelbase = 0.72f;             // axle to the body origin (m)
inline constexpr glm::vec3 kFrontAxle{0.0f, kWheelRadius, kHalfWheelbase};
inline constexpr glm::vec3 kRearAxle{0.0f, kWheelRadius, -kHalfWheelbase};
inline constexpr glm::vec3 kSteeringHead{0.0f, 1.02f, 0.5f};
// The swing arm pivots here, under the seat, and carries the rear axle.
inline constexpr glm::vec3 kSwingArmPivot{0.0f, 0.45f, -0.2f};
// Top mount of the rear spring, on the frame above the swing arm.
inline constexpr glm::vec3 kRearSpringTop{0.0f, 0.78f, -0.42f};
// The body's box stays clear of the tyres and of the ground in a wheelie.
inline constexpr glm::vec3 kBodyBoxCenter{0.0f, 0.82f, 0.0f};
inline constexpr glm::vec3 kBodyBoxSize{0.36f, 0.5f, 0.8f};
inline constexpr glm::vec3 kRiderEyes{0.0f, 1.62f, 0.18f};
// The ride cameras look at a point this high above the bike's origin.
inline constexpr float kCameraLookAtHeight = 1.0f;
// From there the tyres' far edges on the ground lie about 1.46 m away and the rider's helmet
// nearer: a camera closer than this stands in the bike or the rider (near plane included).
inline constexpr float kCameraKeepOut = 1.7f;

}  // namespace scenes::bike
