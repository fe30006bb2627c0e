#pragma once
// A simulated pointer for tests and headless runs. Positions are screen pixels, origin
// bottom-left; events go through the EventSystem at once, as a real pointer's would.
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

class UiTestPointer {
public:
    // Presses and releases on the object's centre, hit-tested, so panels in front block it.
    static void Click(const GameObject& object);
    static void ClickAt(glm::vec2 position);
    static void PressAt(glm::vec2 position);
    static void MoveTo(glm::vec2 position);
    // Moves the pressed pointer by `delta` in `steps` equal drag events.
    static void DragBy(glm::vec2 delta, int steps = 1);
    static void Release();
    static bool isPressed();
    static glm::vec2 position();
    // The centre of the object's rectangle (px).
    static glm::vec2 CenterOf(const GameObject& object);
};

}  // namespace engine
