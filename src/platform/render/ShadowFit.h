#pragma once
// Where the directional light's shadow map sits: an orthographic box along the light that
// covers the first `distance` metres in front of the camera.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShadowFitInput {
    glm::vec3 cameraPosition{0.0f};    // m
    glm::vec3 cameraForward{0, 0, 1};  // unit
    glm::vec3 lightDirection{0, -1, 0};// direction the light travels, unit
    float distance = 60.0f;            // shadowed distance from the camera (m)
    int mapSize = 2048;                // texels per side
    float casterReach = 100.0f;        // how far up-light casters may stand (m)
};

// Light view-projection (OpenGL depth range). The centre snaps to whole texels so shadow
// edges stay still while the camera moves.
glm::mat4 FitShadow(const ShadowFitInput& input);

}  // namespace engine
