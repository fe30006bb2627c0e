#pragma once
// One finger on the screen, as the game polls it.
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;                    // stable while the finger stays down
    glm::vec2 position{0.0f};            // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};       // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
