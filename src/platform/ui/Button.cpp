/*
 * Sends pointer clicks and code clicks through one interactable check.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
