#pragma once
// Finds buttons by object name, for input scripts ({"click": "PlayButton"}).
#include <string_view>

namespace engine {

class Button;

// The topmost active, interactable button whose object has this name; null when none.
Button* FindActiveButton(std::string_view name);
// Presses and releases that button as a pointer on its centre would. False (with a warning)
// when there is no such button or something is drawn over it.
bool ClickButtonByName(std::string_view name);

}  // namespace engine
