#pragma once
// Tuning of the test bike: masses, grip, drive train, steering and stunts.
#include <glm/vec3.hpp>

#include "platform/math/AnimationCurve.h"

namespace TarvelScripts {
class MotoController;
class StuntsHandler;
}  // namespace TarvelScripts

namespace scenes {
struct RiderLimbs;
}

namespace scenes::bike {

inline constexpr float kBodyMass = 148.0f;         // bike and rider, less fork and swing arm (kg)
inline constexpr float kWheelMass = 12.0f;         // each wheel (kg)
inline constexpr float kForkMass = 5.0f;           // sliding part of the fork (kg)
inline constexpr float kSwingArmMass = 7.0f;       // (kg)
// Fork: about 2 cm of sag under the front's share of the weight, a little under critical damping.
inline constexpr float kFrontSpring = 35000.0f;    // (N/m)
inline constexpr float kFrontDamper = 2000.0f;     // (N·s/m)
// Swing arm: about 3 degrees of sag under the rear's share.
inline constexpr float kRearSpring = 8000.0f;      // (N·m/rad)
inline constexpr float kRearDamper = 600.0f;       // (N·m·s/rad)
inline constexpr float kBodyDrag = 0.02f;          // air drag (1/s)
inline constexpr float kBodyAngularDrag = 3.0f;    // damps wheelie and landing swings (1/s)
inline constexpr float kWheelAngularDrag = 0.05f;  // (1/s)
// A little ahead of mid-wheelbase, so the bike rests nose-down by a hair and a dropped wheelie ends.
inline constexpr glm::vec3 kCenterOfMass{0.0f, 0.55f, 0.05f};  // body axes (m)

void ApplyBikeTuning(TarvelScripts::MotoController& moto);
void ApplyStuntTuning(TarvelScripts::StuntsHandler& stunts);
// Gives the stunt poses the rider's limbs to swap.
void ApplyStuntPoses(TarvelScripts::StuntsHandler& stunts, const RiderLimbs& limbs);
// Engine pitch added by gear position (0.1 × gear + position in gear).
engine::AnimationCurve EngineRpmCurve();

}  // namespace scenes::bike
