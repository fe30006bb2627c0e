#include "game/LookDragArea.h"

#include "game/OnFootController.h"

void LookDragArea::OnDrag(const engine::PointerEventData& eventData) {
    OnFootController* target = controller.get();
    if (!target) return;
    // Screen y grows upward, and a larger pitch looks further down.
    target->AddCameraRotationInput(eventData.delta.x * dragSensitivity, -eventData.delta.y * dragSensitivity);
}
