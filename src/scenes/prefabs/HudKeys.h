#pragma once
// The keys of the game's on-screen controls, in one place: the controls are bound to them and
// the tutorial's hints name them.
#include "platform/input/KeyCode.h"

namespace scenes::keys {

using engine::KeyCode;

inline constexpr KeyCode kThrottle = KeyCode::W, kThrottleAlt = KeyCode::UpArrow;
inline constexpr KeyCode kBrake = KeyCode::S, kBrakeAlt = KeyCode::DownArrow;
inline constexpr KeyCode kWheelie = KeyCode::LeftShift, kWheelieAlt = KeyCode::RightShift;
inline constexpr KeyCode kStoppie = KeyCode::Z;
inline constexpr KeyCode kStunts[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
// Get on, unlock and get off share one key: only one of them shows at a time.
inline constexpr KeyCode kRide = KeyCode::E;
inline constexpr KeyCode kCamera = KeyCode::C;
inline constexpr KeyCode kPause = KeyCode::Escape, kPauseAlt = KeyCode::P;
// On foot: the walker's input actions read these.
inline constexpr KeyCode kJump = KeyCode::Space;
inline constexpr KeyCode kSprint = KeyCode::LeftShift;

}  // namespace scenes::keys
