/*
 * Writes joystick and button values into the shared input record. Update sets the movement every
 * frame, while the Virtual operations write once per call; all of them fetch the record through
 * Inputs.
 */
#include "game/OnFootTouchInput.h"

#include "game/OnFootInputs.h"
#include "game/OnFootTutorialHooks.h"
#include "platform/core/Debug.h"
#include "platform/device/Haptics.h"

// Returns null when no record is set, so callers must check; the warning appears once.
OnFootInputs* OnFootTouchInput::Inputs() {
    OnFootInputs* record = inputs.get();
    if (!record && !warnedNoInputs_) {
        warnedNoInputs_ = true;
        engine::Debug::LogWarning("[OnFootTouchInput] No input record set; the touch controls write nothing");
    }
    return record;
}

void OnFootTouchInput::Update() {
    const engine::Joystick* stick = dynamicJoystick.get();
    if (!stick) return;
    OnFootInputs* record = Inputs();
    if (!record) return;
    if (OnFootTutorialHooks::HoldsMovement()) {
        // Zeroed every frame of the hold, so a stick still pushed cannot move the character.
        record->move = glm::vec2(0.0f);
        return;
    }
    moveInput = {stick->Horizontal(), stick->Vertical()};
    // Written even when the stick is at rest, so it replaces movement the input actions wrote
    // earlier in the frame.
    record->move = moveInput;
}

void OnFootTouchInput::VirtualMoveInput(glm::vec2 value) {
    if (OnFootInputs* record = Inputs()) record->move = value;
}

void OnFootTouchInput::VirtualLookInput(glm::vec2 value) {
    if (OnFootInputs* record = Inputs()) record->look = value;
}

void OnFootTouchInput::VirtualJumpInput(bool value) {
    if (value) engine::Haptics::Selection();
    if (OnFootInputs* record = Inputs()) record->jump = value;
}

void OnFootTouchInput::VirtualSprintInput(bool value) {
    if (value) engine::Haptics::Selection();
    if (OnFootInputs* record = Inputs()) record->sprint = value;
}
