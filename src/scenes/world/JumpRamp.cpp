#include "scenes/world/JumpRamp.h"

#include <array>

namespace scenes {

engine::Mesh MakeJumpRamp(const JumpRampShape& shape, const JumpRampLook& look) {
    engine::Mesh mesh;
    const float half = shape.width * 0.5f;
    const float h = shape.height;
    const float lip = shape.takeoffLength;
    const float edge = lip + shape.tableLength;
    const float end = shape.length();
    // The profile: foot, lip, table edge, end of the landing.
    const std::array<glm::vec2, 4> profile{glm::vec2(0.0f, 0.0f), glm::vec2(lip, h), glm::vec2(edge, h),
                                           glm::vec2(end, 0.0f)};
    const engine::Color tops[3] = {look.slope, look.table, look.slope};
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 a = profile[static_cast<std::size_t>(i)];
        const glm::vec2 b = profile[static_cast<std::size_t>(i + 1)];
        const glm::vec3 normalHint(0.0f, b.x - a.x, -(b.y - a.y));
        mesh.AddQuadFacing({-half, a.y, a.x}, {half, a.y, a.x}, {half, b.y, b.x}, {-half, b.y, b.x}, normalHint,
                           tops[i]);
    }
    // Side walls: the profile as two quads (take-off and landing triangles share the table's).
    for (float x : {-half, half}) {
        const glm::vec3 outward(x, 0.0f, 0.0f);
        mesh.AddQuadFacing({x, 0.0f, 0.0f}, {x, h, lip}, {x, h, edge}, {x, 0.0f, end}, outward, look.sides);
    }
    return mesh;
}

}  // namespace scenes
