/*
 * Flips a switch on a click or from code and sets the check mark before listeners run, so they
 * find it matching the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    // Runs even when the state is unchanged, so a newly assigned graphic gets synced.
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
