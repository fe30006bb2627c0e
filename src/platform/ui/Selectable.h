#pragma once
// Base of the widgets a player presses: an interactable flag and the tint of its graphic.
// A widget that is not interactable still takes pointer hits (it blocks) but does nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();                     // tint at rest
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);  // tint while held
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f); // tint while not interactable
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;   // false: presses are taken but ignored
    ColorBlock colors;
    Ref<Graphic> targetGraphic; // tinted by the state; the graphic on this object when unset

    bool isPressed() const { return pressed_; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    // The tint for `graphic` if this widget colours it, else white.
    Color TintFor(const Graphic& graphic) const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled widgets in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();

private:
    bool pressed_ = false;
};

}  // namespace engine
