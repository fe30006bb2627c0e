#pragma once
// Desktop look for the walker: while the input actions' look button is held (the right mouse
// button), pointer movement turns the walker's camera as a drag on the look area would. A
// pointer moved without it, to reach an on-screen control, leaves the view alone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class OnFootController;
class OnFootInputs;

class OnFootMouseLook : public engine::Component {
public:
    engine::Ref<OnFootController> controller;  // whose camera turns
    engine::Ref<OnFootInputs> inputs;          // whose actions give the look
    float degreesPerPixel = 0.15f;             // turn per pixel of pointer movement (degrees)

    void Update() override;
};
