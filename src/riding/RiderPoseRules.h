#pragma once
// Small rules of the rider's pose, kept apart from the components so they can be checked alone.
#include <string_view>

namespace TarvelScripts {

// Weight of the shared blend ramp at progress t (t grows by 3 per second): offset 0 rises from
// about -0.05 to 1.05, offset 1 falls the other way.
float RampWeight(int offset, float t);

// How far a foot goes down in a slow, tight turn (0..1): leaning past 20 degrees at little throttle.
float FootDownFactor(float turnLeanAmount, float accelerationAxis);

// The left foot goes down when leaning past +20 degrees on the ground; the right past -20.
bool LeftFootDown(float turnLeanAmount, bool airborne);
bool RightFootDown(float turnLeanAmount, bool airborne);

// Lean-back of a wheelie: rises at 2 per second while held on a strong enough bike, else falls at 1.
float StepWheelieFactor(float factor, bool wheelieInput, float wheeliePower, float dt);

// Which foot blend a change of playing clip starts.
enum class FootBlend { None, LeftFootOn, LeftFootOff, IdleFootOn, IdleFootOff };
// LeftFootOn = LeftFootIK(0), LeftFootOff = LeftFootIK(1), IdleFootOn = LeftFootIdleIK(0),
// IdleFootOff = LeftFootIdleIK(1).
FootBlend FootBlendForClipChange(std::string_view previous, std::string_view current);

}  // namespace TarvelScripts
