#pragma once
// Triangles for a static mesh collider, in the object's local space.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct CollisionMesh {
    std::vector<glm::vec3> vertices;       // Local positions (m)
    std::vector<std::uint32_t> triangles;  // Three vertex indices per triangle
};

}  // namespace engine
