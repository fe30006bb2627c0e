#pragma once
// The on-screen controls of the on-foot character: a move joystick (also steered by WASD and
// the arrows), jump and sprint buttons and a drag-to-look surface behind them, wired to the
// character through OnFootTouchInput on the canvas.
#include "platform/core/Ref.h"

class LookDragArea;
class OnFootController;
class OnFootHoldButton;
class OnFootTouchInput;

namespace engine {
class GameObject;
class Joystick;
}  // namespace engine

namespace scenes {

struct OnFootHud {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<OnFootTouchInput> touch;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<OnFootHoldButton> jump;
    engine::Ref<OnFootHoldButton> sprint;
    engine::Ref<LookDragArea> look;
};

// Builds the HUD in the scene being built and wires it to `player` (its OnFootInputs).
OnFootHud BuildOnFootHud(OnFootController& player);

}  // namespace scenes
