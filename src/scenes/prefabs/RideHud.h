#pragma once
// The on-screen riding controls and readouts: throttle, brake, wheelie and stoppie buttons
// (also pressed by W/Up, S/Down, left Shift and Z), a steering joystick (A/D and the arrows),
// the speed readout and the stunt panels. The canvas carries the scene's UIManager.
#include "platform/core/Ref.h"
#include "platform/ui/Joystick.h"
#include "riding/MobileButtonHandler.h"

class UIManager;

namespace engine {
class Scene;
}

namespace scenes {

struct RideHud {
    engine::Ref<UIManager> ui;
    engine::Ref<TarvelScripts::MobileButtonHandler> throttle;
    engine::Ref<TarvelScripts::MobileButtonHandler> brake;
    engine::Ref<TarvelScripts::MobileButtonHandler> wheelie;
    engine::Ref<TarvelScripts::MobileButtonHandler> stoppie;
    engine::Ref<engine::Joystick> joystick;
};

// Builds the HUD in the scene being built.
RideHud BuildRideHud();

}  // namespace scenes
