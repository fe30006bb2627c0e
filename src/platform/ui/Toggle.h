#pragma once
// An on/off switch. onValueChanged runs only when the state actually changes, whether the
// player clicks it or code sets it.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark: enabled exactly while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
