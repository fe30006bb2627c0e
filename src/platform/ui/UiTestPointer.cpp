/*
 * Drives one pointer id of the EventSystem and remembers where that pointer was last sent.
 * Pressing and moving store the position before dispatching it, while dragging and releasing read
 * it back, so a drag is a press, then moves, then a release, each starting where the one before
 * ended.
 */
#include "platform/ui/UiTestPointer.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kId = EventSystem::kTestPointer;
glm::vec2 lastPosition{0.0f};

}  // namespace

glm::vec2 UiTestPointer::CenterOf(const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt ? rt->GetScreenRect().center() : glm::vec2(0.0f);
}

void UiTestPointer::Click(const GameObject& object) { ClickAt(CenterOf(object)); }

void UiTestPointer::ClickAt(glm::vec2 position) {
    PressAt(position);
    Release();
}

void UiTestPointer::PressAt(glm::vec2 position) {
    lastPosition = position;
    EventSystem::PointerDown(kId, position);
}

void UiTestPointer::MoveTo(glm::vec2 position) {
    lastPosition = position;
    EventSystem::PointerMove(kId, position);
}

void UiTestPointer::DragBy(glm::vec2 delta, int steps) {
    if (steps < 1) steps = 1;
    glm::vec2 start = lastPosition;
    // Offsets count from the saved start because MoveTo overwrites lastPosition: a delta of 30 in
    // 3 steps visits 10, 20 and 30, not 10, 30 and 60.
    for (int i = 1; i <= steps; ++i) MoveTo(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
}

void UiTestPointer::Release() { EventSystem::PointerUp(kId, lastPosition); }

bool UiTestPointer::isPressed() { return EventSystem::IsPointerDown(kId); }

glm::vec2 UiTestPointer::position() { return lastPosition; }

}  // namespace engine
