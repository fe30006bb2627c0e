#pragma once
// What the on-foot character reads: the move, look, jump and sprint input of this frame.
// The input system's actions write a field when their value changes, as action callbacks
// do; the touch controls write the same fields on top.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/input/InputActions.h"

class OnFootInputs : public engine::Component {
public:
    glm::vec2 move{0.0f};           // x sideways, y forward (-1..1)
    glm::vec2 look{0.0f};           // Written by the controls; the camera turns by drag input instead
    bool jump = false;              // A jump is requested
    bool sprint = false;            // Sprint is held
    bool analogMovement = false;    // false: any move input counts as full magnitude
    bool cursorLocked = true;       // Lock the cursor while the app has focus
    bool cursorInputForLook = true; // The pointer's motion feeds `look`

    // The input system's move, look, jump and sprint actions; scenes may bind more sources.
    engine::InputActions actions;
    bool useInputActions = true;  // Read `actions` each frame

    // Whether the cursor should be locked now: focus and `cursorLocked`. The window layer applies it.
    bool cursorLockRequested() const { return cursorLockRequested_; }

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    // Before the touch controls and the character.
    int ExecutionOrder() const override { return -20; }

private:
    // Action values seen last frame, so that only changes are written.
    glm::vec2 lastMove_{0.0f};
    glm::vec2 lastLook_{0.0f};
    bool lastJump_ = false;
    bool lastSprint_ = false;
    bool cursorLockRequested_ = false;
};
