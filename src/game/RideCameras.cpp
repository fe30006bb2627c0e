/*
 * Points the chase and side cameras at a bike and switches between the three ride cameras. Show
 * returns the mode to pass next time, so repeated calls cycle through them.
 */
#include "game/RideCameras.h"

#include <fmt/format.h>

#include "game/GameManagerLog.h"
#include "riding/StuntsHandler.h"

namespace RideCameras {

engine::Ref<engine::VirtualCamera> AimAt(engine::GameObject& bike, const RideCameraSet& cameras) {
    for (const auto& cam : {cameras.thirdPerson, cameras.side}) {
        if (!cam) continue;
        cam->Follow = &bike.transform();
        cam->LookAt = &bike.transform();
    }
    if (auto* stunts = bike.GetComponentInChildren<TarvelScripts::StuntsHandler>(true)) return stunts->FPCam;
    return nullptr;
}

int Show(int mode, const RideCameraSet& cameras) {
    engine::VirtualCamera* shown = nullptr;
    bool change = true;
    switch (mode) {
        case 0: shown = cameras.thirdPerson.get(); break;
        case 1: shown = cameras.side.get(); break;
        case 2: shown = cameras.firstPerson.get(); break;
        // Mode 2 returned 3, so the cycle closes here: 3 becomes 0, the chase camera shows and 1
        // is returned.
        case 3:
            mode = 0;
            shown = cameras.thirdPerson.get();
            break;
        default: change = false; break;
    }
    if (change) {
        if (shown) {
            for (const auto& cam : {cameras.thirdPerson, cameras.side, cameras.firstPerson}) {
                if (cam) cam->SetEnabled(cam.get() == shown);
            }
        } else {
            // The returned mode still moves past the empty slot, so the next switch does not stick
            // here.
            GameManagerWarning(fmt::format("camera {} is not set", mode));
        }
    }
    return mode + 1;
}

}  // namespace RideCameras
