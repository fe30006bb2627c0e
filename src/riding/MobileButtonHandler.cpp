/*
 * Latches the button's direction on pointer down and clears it on pointer up, with a selection
 * haptic for both.
 */
#include "riding/MobileButtonHandler.h"

#include "platform/device/Haptics.h"

namespace TarvelScripts {

void MobileButtonHandler::OnPointerDown(const engine::PointerEventData&) {
    buttonPressed = direction;
    engine::Haptics::Selection();
}

void MobileButtonHandler::OnPointerUp(const engine::PointerEventData&) {
    buttonPressed = 0;
    engine::Haptics::Selection();
}

}  // namespace TarvelScripts
