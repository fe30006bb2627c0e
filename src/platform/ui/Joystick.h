#pragma once
// On-screen stick. Pressing inside the widget and dragging moves the handle; the value is the
// handle's offset from the background's centre over its radius, -1..1 on each axis and at most
// 1 long. Below deadZone the value is 0. Releasing returns it to 0.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };
// Fixed stays put; Floating re-centres on the press; Dynamic also follows a finger that
// drags past the rim.
enum class JoystickMode { Fixed, Floating, Dynamic };

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float handleRange = 1.0f;  // handle travel as a fraction of the background radius
    float deadZone = 0.0f;     // input length (0..1) below which the value is 0
    AxisOptions axisOptions = AxisOptions::Both;
    JoystickMode mode = JoystickMode::Fixed;
    Ref<RectTransform> background;  // the ring; this object's own rect when unset
    Ref<RectTransform> handle;      // the knob, a child of background

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    // A pointer holds the stick.
    bool isHeld() const { return held_; }

    // Sets the value as a pointer offset of `offset` radii would (keys, code): axis options,
    // dead zone and the unit-length limit apply.
    void SetInput(glm::vec2 offset);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnDisable() override;

private:
    RectTransform* Background() const;
    void FollowPointer(glm::vec2 position);
    void Apply(glm::vec2 offset);

    glm::vec2 input_{0.0f};
    glm::vec2 restPosition_{0.0f};  // background's anchored position before the first press (ref px)
    bool restKnown_ = false;
    bool held_ = false;
};

}  // namespace engine
