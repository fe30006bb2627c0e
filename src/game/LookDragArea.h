#pragma once
// Drag-to-look: sits on a drag surface of the HUD and turns the on-foot camera by each drag's
// pixel delta. Dragging up looks up.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

class OnFootController;

class LookDragArea : public engine::Component, public engine::IDragHandler {
public:
    engine::Ref<OnFootController> controller;  // None: drags are ignored
    float dragSensitivity = 0.1f;              // Look input per pixel dragged (degrees/px)

    void OnDrag(const engine::PointerEventData& eventData) override;
};
