/*
 * Turns pointer events into a held flag and a per-frame sum of movement, and passes each delta on
 * to listeners.
 */
#include "platform/ui/DragArea.h"

#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

void DragArea::OnPointerDown(const PointerEventData&) { held_ = true; }

void DragArea::OnDrag(const PointerEventData& eventData) {
    // Added first, so listeners already see it in frameDelta().
    frameDelta_ += eventData.delta;
    onDrag.Invoke(eventData.delta);
}

void DragArea::OnPointerUp(const PointerEventData&) { held_ = false; }

void DragArea::Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const {
    Color c = MultiplyColors(color, tint);
    if (c.a > 0.0f) painter.FillRect(rect, c, 0.0f);
}

void DragArea::OnEnable() { UiRegistry<DragArea>::Add(this); }

void DragArea::OnDisable() {
    // A disabled component gets no pointer up, so the hold must end here.
    held_ = false;
    frameDelta_ = glm::vec2(0.0f);
    UiRegistry<DragArea>::Remove(this);
}

std::vector<DragArea*> DragArea::ActiveAreas() { return UiRegistry<DragArea>::Live(); }

}  // namespace engine
