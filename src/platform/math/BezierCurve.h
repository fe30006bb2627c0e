#pragma once
#include <glm/glm.hpp>

namespace engine {

// One cubic segment of a spline, evaluated by its own parameter u in 0..1 (not by length).
struct BezierCurve {
    glm::vec3 p0{0.0f};  // Start point (m)
    glm::vec3 p1{0.0f};  // First control point (m)
    glm::vec3 p2{0.0f};  // Second control point (m)
    glm::vec3 p3{0.0f};  // End point (m)

    glm::vec3 Position(float u) const;
    // Derivative with respect to u (m per unit of u).
    glm::vec3 Derivative(float u) const;
};

}  // namespace engine
