#pragma once
// A push button. onClick listeners added with AddWiredListener are the scene's bindings and
// survive RemoveAllListeners; those added with AddListener are the code's own.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // Clicks from code, with the same interactable rule as a pointer.
    void Press();
};

}  // namespace engine
