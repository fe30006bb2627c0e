#pragma once
// An invisible surface that reports pointer drags: drag-to-look. Each drag event carries the
// movement since the previous one, in screen pixels.
#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace engine {

class DragArea : public Graphic, public IDragHandler, public IPointerUpHandler, public IPointerDownHandler {
public:
    DragArea() { color = Color::Clear(); }

    Event<glm::vec2> onDrag;  // pixel delta of one drag event

    // Sum of the drag deltas since the UI's last frame start (px).
    glm::vec2 frameDelta() const { return frameDelta_; }
    bool isDragging() const { return held_; }
    // UiModule calls it at the start of each frame.
    void BeginFrame() { frameDelta_ = glm::vec2(0.0f); }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const override;
    void OnEnable() override;
    void OnDisable() override;

    static std::vector<DragArea*> ActiveAreas();

private:
    glm::vec2 frameDelta_{0.0f};
    bool held_ = false;
};

}  // namespace engine
