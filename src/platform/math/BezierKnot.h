#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// How a spline works out a knot's tangents.
enum class TangentMode {
    AutoSmooth,  // from the neighbours, so the curve passes smoothly through the knot
    Linear,      // handles point at the neighbours: straight segments
    Broken,      // tangentIn and tangentOut are kept as given
};

// One knot of a cubic Bezier spline. Tangents are offsets from the knot's position in the spline's
// own space: the control point before the knot is position + tangentIn, the one after it
// position + tangentOut.
struct BezierKnot {
    glm::vec3 position{0.0f};            // Knot position (spline space, m)
    glm::vec3 tangentIn{0.0f};           // Offset to the incoming control point (m)
    glm::vec3 tangentOut{0.0f};          // Offset to the outgoing control point (m)
    glm::quat rotation{1, 0, 0, 0};      // Orientation; its up axis gives the spline's up vector here
};

}  // namespace engine
