/*
 * Turns pointer positions and direct input into a stick value and a handle position. Press, drag,
 * release and SetInput all end in Apply, which alone writes the value; FollowPointer first
 * converts screen pixels into radii of the background. The background's resting place is stored at
 * the first press so that release can restore it.
 */
#include "platform/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Joystick::Background() const {
    if (background) return background.get();
    return GetComponent<RectTransform>();
}

void Joystick::Apply(glm::vec2 offset) {
    if (axisOptions == AxisOptions::Horizontal) offset.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) offset.x = 0.0f;
    float length = glm::length(offset);
    // The negated test also sends a NaN length to zero, as it does a length equal to the dead
    // zone.
    if (!(length > deadZone) || length == 0.0f) {
        offset = glm::vec2(0.0f);
    } else if (length > 1.0f) {
        // Keeps the direction and cuts the length to 1: (3, 4) becomes (0.6, 0.8).
        offset /= length;
    }
    input_ = offset;
    if (RectTransform* knob = handle.get()) {
        RectTransform* bg = Background();
        glm::vec2 radius = bg ? bg->rectSize() * 0.5f : glm::vec2(0.0f);
        knob->anchoredPosition = input_ * radius * handleRange;
    }
}

void Joystick::SetInput(glm::vec2 offset) { Apply(offset); }

void Joystick::FollowPointer(glm::vec2 position) {
    RectTransform* bg = Background();
    if (!bg) return;
    UiRect rect = bg->GetScreenRect();
    glm::vec2 radius = rect.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    glm::vec2 offset = (position - rect.center()) / radius;
    float length = glm::length(offset);
    if (mode == JoystickMode::Dynamic && length > 1.0f && bg != GetComponent<RectTransform>()) {
        // Drag the ring along so the knob stays on its rim.
        glm::vec2 excess = offset / length * (length - 1.0f) * radius;
        float scale = bg->scaleFactor();
        // The excess is in screen pixels, the anchored position in reference pixels. A pointer 1.5
        // radii out, with an 80 px radius and scale 2, moves the ring by 40 / 2 = 20.
        bg->anchoredPosition += excess / (scale > 0.0f ? scale : 1.0f);
        offset /= length;
    }
    Apply(offset);
}

void Joystick::OnPointerDown(const PointerEventData& eventData) {
    held_ = true;
    RectTransform* bg = Background();
    // Stored once, before any shift, so a ring that has already moved is not taken for the resting
    // place.
    if (bg && !restKnown_) {
        restPosition_ = bg->anchoredPosition;
        restKnown_ = true;
    }
    // Centres a separate background on the press, so the value starts near zero; the widget's own
    // rect is left where it is.
    if (mode != JoystickMode::Fixed && bg && bg != GetComponent<RectTransform>()) {
        glm::vec2 shift = eventData.position - bg->GetScreenRect().center();
        float scale = bg->scaleFactor();
        bg->anchoredPosition += shift / (scale > 0.0f ? scale : 1.0f);
    }
    FollowPointer(eventData.position);
}

void Joystick::OnDrag(const PointerEventData& eventData) {
    if (held_) FollowPointer(eventData.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    held_ = false;
    Apply(glm::vec2(0.0f));
    if (mode != JoystickMode::Fixed && background && restKnown_) background->anchoredPosition = restPosition_;
}

void Joystick::OnDisable() {
    // A hidden stick would otherwise keep steering with no way to let go of it.
    held_ = false;
    Apply(glm::vec2(0.0f));
}

}  // namespace engine
