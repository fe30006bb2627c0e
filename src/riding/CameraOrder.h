#pragma once
// Order of the camera rig after the frame's updates: the switch picks the target, the chase
// camera places and aims the camera at it, and the look runs last so a player looking around
// overrides the chase camera's aim.
namespace TarvelScripts::CameraOrder {

inline constexpr int kTPSCamSwitch = -20;
inline constexpr int kMotoCamera = -10;
inline constexpr int kMouseLook = 0;

}  // namespace TarvelScripts::CameraOrder
