#pragma once
// The on-screen controls of the on-foot character: the joystick writes the move input every
// frame, and the jump, sprint and look buttons call the Virtual* operations.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Joystick.h"

class OnFootInputs;

class OnFootTouchInput : public engine::Component {
public:
    engine::Ref<OnFootInputs> inputs;              // The record written
    engine::Ref<engine::Joystick> dynamicJoystick;  // None: the move input is left to other sources
    glm::vec2 moveInput{0.0f};                     // Last joystick reading

    void VirtualMoveInput(glm::vec2 value);
    void VirtualLookInput(glm::vec2 value);
    // A press gives a selection pulse; a release does not.
    void VirtualJumpInput(bool value);
    void VirtualSprintInput(bool value);

    void Update() override;
    // After the input system's actions, before the character.
    int ExecutionOrder() const override { return -10; }

private:
    OnFootInputs* Inputs();
    bool warnedNoInputs_ = false;
};
