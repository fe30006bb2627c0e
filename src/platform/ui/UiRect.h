#pragma once
// An axis-aligned screen rectangle in pixels, origin bottom-left, y up.
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};  // bottom-left corner (px)
    glm::vec2 max{0.0f};  // top-right corner (px)

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

}  // namespace engine
