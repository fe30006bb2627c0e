#pragma once
// One on-screen bike button: holds its direction from pointer down to pointer up.
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace TarvelScripts {

class MobileButtonHandler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    int buttonPressed = 0;  // Current value, 0 when released
    int direction = 0;      // Value reported while held (throttle +1, brake -1, stunts non-zero)

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace TarvelScripts
