#include "game/OnFootMouseLook.h"

#include <algorithm>

#include "game/OnFootController.h"
#include "game/OnFootInputs.h"
#include "platform/input/Input.h"

void OnFootMouseLook::Update() {
    OnFootController* walker = controller.get();
    OnFootInputs* record = inputs.get();
    if (!walker || !record) return;
    // The frame the button goes down still carries the pointer's way to where it was pressed.
    if (engine::Input::GetMouseButtonDown(record->actions.bindings.lookButton)) return;
    const glm::vec2 look = record->actions.look();  // y up
    if (look == glm::vec2(0.0f)) return;
    const float pixels = 1.0f / std::max(engine::Input::mouseSensitivity(), 1e-4f);
    // Moving up looks up, which lowers the pitch, as a drag does.
    walker->AddCameraRotationInput(look.x * pixels * degreesPerPixel, -look.y * pixels * degreesPerPixel);
}
