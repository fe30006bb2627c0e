/*
 * Copies action values into the input fields only when they change, so an idle action leaves touch
 * input in place.
 */
#include "game/OnFootInputs.h"

void OnFootInputs::Update() {
    if (!useInputActions) return;
    const glm::vec2 moveNow = actions.move();
    if (moveNow != lastMove_) move = lastMove_ = moveNow;
    if (cursorInputForLook) {
        const glm::vec2 lookNow = actions.look();
        if (lookNow != lastLook_) look = lastLook_ = lookNow;
    }
    const bool jumpNow = actions.jump();
    // A jump request cleared by the character stays cleared while the button is held.
    if (jumpNow != lastJump_) jump = lastJump_ = jumpNow;
    const bool sprintNow = actions.sprint();
    if (sprintNow != lastSprint_) sprint = lastSprint_ = sprintNow;
}

void OnFootInputs::OnApplicationFocus(bool hasFocus) { cursorLockRequested_ = hasFocus && cursorLocked; }
