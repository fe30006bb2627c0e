/*
 * Feeds one frame of input into the UI. BeginFrame has the input module apply the frame's state,
 * then ProcessInput turns mouse, touches and bound keys into EventSystem pointer events. The mouse
 * uses one fixed pointer id and a touch its finger id, so a finger must keep its id from press to
 * release.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/JoystickKeyBinding.h"
#include "platform/ui/UiKeyBinding.h"
#include "platform/ui/UiRegistry.h"

namespace engine {
namespace {

void ProcessMouse() {
    if (!Input::mousePresent()) return;
    glm::vec2 position = Input::mousePosition();
    constexpr int id = EventSystem::kMousePointer;
    // A press carries its own position, so no move is sent in that frame.
    if (Input::GetMouseButtonDown(0)) EventSystem::PointerDown(id, position, 0);
    else EventSystem::PointerMove(id, position);
    // Down and up in one frame is a whole click.
    if (Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0)) EventSystem::PointerUp(id, position);
}

void ProcessTouches() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                EventSystem::PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                EventSystem::PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // A tap shorter than a frame arrives as Ended alone.
                if (!EventSystem::IsPointerDown(t.fingerId)) EventSystem::PointerDown(t.fingerId, t.position);
                EventSystem::PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                // Brings the pointer to its last position, then ends the press through
                // PointerCancel instead of PointerUp.
                EventSystem::PointerMove(t.fingerId, t.position);
                EventSystem::PointerCancel(t.fingerId);
                break;
        }
    }
}

}  // namespace

void UiModule::ApplyLayouts() {
    for (GridLayoutGroup* grid : GridLayoutGroup::ActiveGrids()) grid->ApplyLayout();
}

void UiModule::ProcessInput() {
    // Drag areas start their frame before this frame's pointer events arrive.
    for (DragArea* area : DragArea::ActiveAreas()) area->BeginFrame();
    // Grids are laid out before the events, so presses are tested against current positions.
    ApplyLayouts();
    ProcessMouse();
    ProcessTouches();
    // Polled after mouse and touches, and once the layout has settled, because a binding presses
    // at its widget's centre.
    UiRegistry<UiKeyBinding>::ForEachLive([](UiKeyBinding* binding) { binding->Poll(); });
    UiRegistry<JoystickKeyBinding>::ForEachLive([](JoystickKeyBinding* binding) { binding->Poll(); });
    // Last, so it reflects the pointer events sent above.
    EventSystem::RefreshPointerOver();
}

void UiModule::BeginFrame() {
    if (Engine* engine = Engine::Current()) {
        if (auto* input = engine->GetModule<InputModule>()) input->EnsureFrameApplied();
    }
    ProcessInput();
}

}  // namespace engine
