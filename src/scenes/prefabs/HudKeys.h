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
inline constexpr KeyCode kSettings = KeyCode::O;
inline constexpr KeyCode kProtection = KeyCode::X;
// The pause and result panels' buttons, and the bike panel's.
inline constexpr KeyCode kRestart = KeyCode::R, kHome = KeyCode::H;
inline constexpr KeyCode kBuy = KeyCode::B, kTry = KeyCode::T;
// The rate prompt: a digit gives as many stars, Esc puts it off.
inline constexpr KeyCode kRatingStars[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                           KeyCode::Alpha5};
// On foot: the walker's input actions read these.
inline constexpr KeyCode kJump = KeyCode::Space;
inline constexpr KeyCode kSprint = KeyCode::LeftShift;

}  // namespace scenes::keys
