#pragma once
// The box the world's queries cull one object by, as an overlap of boxes finds it.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct QueryBox {
    glm::vec3 min{0.0f};  // World corners (m)
    glm::vec3 max{0.0f};
    std::uint32_t layers = 0;  // Layer bits of the object's colliders (a body's colliders share one object)
};

}  // namespace engine
