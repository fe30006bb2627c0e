#pragma once
// A HUD button of the on-foot controls that reports holding: pressed passes true, released
// false (jump and sprint call OnFootTouchInput's Virtual*Input with it).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"

class OnFootHoldButton : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    engine::Event<bool> onHold;  // true on press, false on release

    bool isHeld() const { return held_; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    // A button hidden while held lets go, so the held input does not stick.
    void OnDisable() override;

private:
    bool held_ = false;
};
