#pragma once
// Order of the bike's components within the fixed step: the touch controls write the input
// before the bike step reads it, and the stunt step runs on the bike step's result. The stunt
// handler also takes contacts before the rider state, so a police contact always ends a run
// as busted.
namespace TarvelScripts::RidingOrder {

inline constexpr int kMobileController = -300;
inline constexpr int kMotoController = -200;
inline constexpr int kStuntsHandler = -100;
inline constexpr int kMotoStatus = -50;

}  // namespace TarvelScripts::RidingOrder
