/*
 * Registers callbacks that read a widget's current value whenever they are called. Each captures a
 * weak handle by value and yields zero once the widget is gone, inactive or disabled.
 */
#include "platform/ui/InputActionBinding.h"

#include "platform/core/Ref.h"
#include "platform/input/InputActions.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"

namespace engine {

int BindJoystickToMove(InputActions& actions, Joystick& joystick) {
    Ref<Joystick> stick(joystick);
    return actions.AddMoveSource([stick] {
        const Joystick* j = stick.get();
        return j && j->isActiveAndEnabled() ? j->Direction() : glm::vec2(0.0f);
    });
}

int BindDragAreaToLook(InputActions& actions, DragArea& area, float scale) {
    Ref<DragArea> ref(area);
    // The scale is copied at binding time, so a different one needs a new source.
    return actions.AddLookSource([ref, scale] {
        const DragArea* a = ref.get();
        return a && a->isActiveAndEnabled() ? a->frameDelta() * scale : glm::vec2(0.0f);
    });
}

}  // namespace engine
