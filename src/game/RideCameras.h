#pragma once
// The ride's cameras: the chase camera, the side camera and the ridden bike's own first-person
// camera, cycled in that order by the camera button. The scene controller keeps the cameras and
// the mode; these do the aiming and the switching.
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct RideCameraSet {
    engine::Ref<engine::VirtualCamera> thirdPerson;  // Chase camera
    engine::Ref<engine::VirtualCamera> side;         // Side camera
    engine::Ref<engine::VirtualCamera> firstPerson;  // The bike's own camera, or null
};

namespace RideCameras {

// Chase and side cameras follow and look at `bike`; returns the bike's first-person camera
// (its stunt handler's), or null.
engine::Ref<engine::VirtualCamera> AimAt(engine::GameObject& bike, const RideCameraSet& cameras);

// Shows the camera `mode` names (0 chase, 1 side, 2 first person; 3 wraps to the chase camera)
// and disables the others; returns the mode the next switch shows. A mode out of range changes
// nothing; a camera the scene lacks is reported and the others stay as they are.
int Show(int mode, const RideCameraSet& cameras);

}  // namespace RideCameras
