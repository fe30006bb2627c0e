#pragma once
// Keys for on-screen controls: the key presses the control (UiKeyBinding), and its name is
// printed small under the control's label, so a desktop player sees which key does what.
#include <string>

#include "platform/input/KeyCode.h"

namespace engine {
class GameObject;
class UiKeyBinding;
}  // namespace engine

namespace scenes {

// Short name of a key as the HUD prints it ("Shift", "Esc", "1").
std::string KeyLabel(engine::KeyCode key);

// Prints `key` under the control's "Text" label, which moves up a little to make room; for
// controls whose key reaches the game another way (the on-foot jump and sprint).
void ShowKeyOn(engine::GameObject& control, engine::KeyCode key);

// Binds `key` (and `alternate`) to `control` and prints it there.
engine::UiKeyBinding* BindKey(engine::GameObject& control, engine::KeyCode key,
                              engine::KeyCode alternate = engine::KeyCode::None);

}  // namespace scenes
