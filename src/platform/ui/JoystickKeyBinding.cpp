/*
 * Polls the keys and passes their direction to the joystick on the same object while no pointer
 * holds it. The driving_ flag records that the keys set the value, so releasing them centres the
 * stick once and later idle polls leave it alone.
 */
#include "platform/ui/JoystickKeyBinding.h"

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRegistry.h"

namespace engine {
namespace {

float Held(KeyCode a, KeyCode b) {
    return (a != KeyCode::None && Input::GetKey(a)) || (b != KeyCode::None && Input::GetKey(b)) ? 1.0f : 0.0f;
}

}  // namespace

void JoystickKeyBinding::Poll() {
    Joystick* stick = GetComponent<Joystick>();
    if (!stick || !stick->isActiveAndEnabled()) return;
    if (stick->isHeld()) {
        driving_ = false;
        return;
    }
    // Opposite keys cancel out: left and right together give 1 - 1 = 0.
    glm::vec2 v(Held(keys.right, keys.rightAlt) - Held(keys.left, keys.leftAlt),
                Held(keys.up, keys.upAlt) - Held(keys.down, keys.downAlt));
    if (v != glm::vec2(0.0f)) {
        // Up and right give (1, 1), scaled to about (0.71, 0.71), so diagonals are no stronger
        // than straight directions.
        stick->SetInput(glm::normalize(v));
        driving_ = true;
    } else if (driving_) {
        stick->SetInput(glm::vec2(0.0f));
        driving_ = false;
    }
}

void JoystickKeyBinding::OnEnable() { UiRegistry<JoystickKeyBinding>::Add(this); }
void JoystickKeyBinding::OnDisable() {
    driving_ = false;
    UiRegistry<JoystickKeyBinding>::Remove(this);
}
std::vector<JoystickKeyBinding*> JoystickKeyBinding::ActiveBindings() { return UiRegistry<JoystickKeyBinding>::Live(); }

}  // namespace engine
