#pragma once
// Tuning of the test bike: masses, grip, drive train, steering and stunts.
#include <glm/vec3.hpp>

#include "platform/math/AnimationCurve.h"

namespace TarvelScripts {
class MotoController;
class StuntsHandler;
}  // namespace TarvelScripts

namespace scenes::bike {

inline constexpr float kBodyMass = 160.0f;         // bike and rider (kg)
inline constexpr float kWheelMass = 12.0f;         // each wheel (kg)
inline constexpr float kBodyDrag = 0.02f;          // air drag (1/s)
inline constexpr float kBodyAngularDrag = 3.0f;    // damps wheelie and landing swings (1/s)
inline constexpr float kWheelAngularDrag = 0.05f;  // (1/s)
// A little ahead of mid-wheelbase, so the bike rests nose-down by a hair and a dropped wheelie ends.
inline constexpr glm::vec3 kCenterOfMass{0.0f, 0.55f, 0.05f};  // body axes (m)

void ApplyBikeTuning(TarvelScripts::MotoController& moto);
void ApplyStuntTuning(TarvelScripts::StuntsHandler& stunts);
// Engine pitch added by gear position (0.1 × gear + position in gear).
engine::AnimationCurve EngineRpmCurve();

}  // namespace scenes::bike
