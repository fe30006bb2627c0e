/*
 * Builds static world geometry as coloured triangles in render meshes. The two course builders
 * walk a closed ring of frames, join each frame to its successor and return a new mesh, while the
 * Append functions add to the caller's mesh so that several shapes can share one. ToCollisionMesh
 * then turns a finished mesh into collider data.
 */
#include "scenes/world/WorldMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Primitives.h"

namespace scenes::WorldMeshes {

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Wraps the last frame back to the first, which closes the course: with 4 frames, piece 3 joins
// frame 3 to frame 0. A count of 0 would divide by zero, but the callers return early below 2
// frames.
std::size_t Next(std::size_t i, std::size_t count) { return (i + 1) % count; }
}  // namespace

engine::Mesh CourseBand(const std::vector<CourseFrame>& frames, float from, float to, float lift,
                        const PieceColour& colour, const PieceFilter& keep) {
    engine::Mesh mesh;
    const std::size_t count = frames.size();
    if (count < 2) return mesh;
    for (std::size_t i = 0; i < count; ++i) {
        if (keep && !keep(i)) continue;
        const CourseFrame& a = frames[i];
        const CourseFrame& b = frames[Next(i, count)];
        mesh.AddQuadFacing(a.Side(from, lift), a.Side(to, lift), b.Side(to, lift), b.Side(from, lift), kUp,
                           colour ? colour(i) : engine::Color::White());
    }
    return mesh;
}

engine::Mesh CourseWall(const std::vector<CourseFrame>& frames, float lateral, float thickness, float height,
                        const PieceColour& colour) {
    engine::Mesh mesh;
    const std::size_t count = frames.size();
    if (count < 2) return mesh;
    // A lateral of exactly 0 counts as the right side. For lateral -5 and thickness 0.5, `out` is
    // -1 and `outer` is -5.5, so the wall grows away from the centre.
    const float out = lateral >= 0.0f ? 1.0f : -1.0f;  // away from the centre line
    const float inner = lateral;
    const float outer = lateral + out * thickness;
    for (std::size_t i = 0; i < count; ++i) {
        const CourseFrame& a = frames[i];
        const CourseFrame& b = frames[Next(i, count)];
        const engine::Color c = colour ? colour(i) : engine::Color::White();
        const glm::vec3 inward = -a.right * out;
        mesh.AddQuadFacing(a.Side(inner), b.Side(inner), b.Side(inner, height), a.Side(inner, height), inward, c);
        mesh.AddQuadFacing(a.Side(inner, height), b.Side(inner, height), b.Side(outer, height), a.Side(outer, height),
                           kUp, c);
        mesh.AddQuadFacing(a.Side(outer), b.Side(outer), b.Side(outer, height), a.Side(outer, height), -inward, c);
    }
    return mesh;
}

void AppendBox(engine::Mesh& mesh, glm::vec3 center, glm::vec3 size, engine::Color colour, glm::quat rotation) {
    engine::Mesh box = engine::Primitives::MakeBox(size);
    box.SetColor(colour);
    // The box turns about its own centre first and is then moved; the reverse order would swing it
    // around the mesh origin.
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation);
    mesh.Append(box, placed);
}

void AppendFloor(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y, engine::Color colour) {
    mesh.AddQuadFacing({min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y}, kUp, colour);
}

void AppendTree(engine::Mesh& mesh, glm::vec3 base, float height, engine::Color crown) {
    // For height 10 the trunk reaches 4.5 and the crown, radius 3 centred at 7, spans 4 to 10, so
    // the two overlap and leave no gap.
    const float trunk = height * 0.45f;
    const float radius = height * 0.3f;
    AppendBox(mesh, base + glm::vec3(0.0f, trunk * 0.5f, 0.0f), {0.35f, trunk, 0.35f}, engine::Color(0.42f, 0.29f, 0.18f));
    engine::Mesh ball = engine::Primitives::MakeSphere(radius, 8, 6);
    ball.SetColor(crown);
    mesh.Append(ball, glm::translate(glm::mat4(1.0f), base + glm::vec3(0.0f, height - radius, 0.0f)));
}

void AppendHill(engine::Mesh& mesh, glm::vec3 base, float radius, float height, engine::Color colour) {
    engine::Mesh dome = engine::Primitives::MakeSphere(1.0f, 16, 8);
    dome.SetColor(colour);
    // Scaling acts before the move, so `base` stays the dome's centre and its lower half lies
    // below `base`.
    const glm::mat4 placed = glm::scale(glm::translate(glm::mat4(1.0f), base), glm::vec3(radius, height, radius));
    mesh.Append(dome, placed);
}

engine::CollisionMesh ToCollisionMesh(const engine::Mesh& mesh) {
    engine::CollisionMesh out;
    out.vertices = mesh.positions;
    out.triangles = mesh.indices;
    return out;
}

}  // namespace scenes::WorldMeshes
