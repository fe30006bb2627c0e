/*
 * Tracks whether a control is pressed and picks the tint of its target graphic from that. Pointer
 * events set and clear the state, and disabling clears it too.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled() && !IsDestroying(); }

Color Selectable::TintFor(const Graphic& graphic) const {
    const Graphic* target = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
    // White leaves a graphic's colour unchanged when multiplied in.
    if (target != &graphic) return Color::White();
    if (!interactable) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

// Clears without asking IsInteractable, so a control switched off during a press does not stay
// pressed.
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnEnable() { UiRegistry<Selectable>::Add(this); }

void Selectable::OnDisable() {
    pressed_ = false;
    UiRegistry<Selectable>::Remove(this);
}

std::vector<Selectable*> Selectable::AllSelectables() { return UiRegistry<Selectable>::Live(); }

}  // namespace engine
