/*
 * Turns pointer presses into hold events; `held_` ensures that a release followed by disabling
 * reports false only once.
 */
#include "game/OnFootHoldButton.h"

void OnFootHoldButton::OnPointerDown(const engine::PointerEventData&) {
    held_ = true;
    onHold.Invoke(true);
}

void OnFootHoldButton::OnPointerUp(const engine::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    onHold.Invoke(false);
}

void OnFootHoldButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    onHold.Invoke(false);
}
