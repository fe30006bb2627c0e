#pragma once
// What a UI handler learns about a pointer event. Positions are screen pixels, origin bottom-left.
#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;               // -1 the mouse, >= 0 a finger, other values keys and scripts
    int button = 0;                   // mouse button (0 left)
    glm::vec2 position{0.0f};         // where the pointer is now (px)
    glm::vec2 delta{0.0f};            // moved since the previous event of this pointer (px)
    glm::vec2 pressPosition{0.0f};    // where it went down (px)
    Ref<GameObject> pointerPress;     // object that took the press
    Ref<GameObject> pointerCurrentRaycast;  // topmost UI object under the pointer
    bool dragging = false;            // moved since the press
};

}  // namespace engine
