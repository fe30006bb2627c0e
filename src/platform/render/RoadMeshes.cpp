#include "platform/render/RoadMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::RoadMeshes {

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Right of the travel direction in the horizontal plane (left-handed: up × forward).
glm::vec3 RightOf(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = b - a;
    d.y = 0.0f;
    float len = glm::length(d);
    if (len < 1e-6f) return {0.0f, 0.0f, 0.0f};
    return glm::cross(kUp, d / len);
}

// One flat piece from p to q of the given width, shifted sideways by `offset`.
void AddPiece(Mesh& mesh, glm::vec3 p, glm::vec3 q, glm::vec3 right, float width, float offset, float lift) {
    glm::vec3 lifted(0.0f, lift, 0.0f);
    glm::vec3 side = right * (width * 0.5f);
    glm::vec3 shift = right * offset + lifted;
    mesh.AddQuadFacing(p - side + shift, p + side + shift, q + side + shift, q - side + shift, kUp);
}
}  // namespace

Mesh Strip(const std::vector<glm::vec3>& path, float width, float lift) {
    Mesh mesh;
    if (width <= 0.0f) return mesh;
    // Drop repeated points so every segment has a direction.
    std::vector<glm::vec3> points;
    for (const auto& p : path) {
        if (points.empty() || RightOf(points.back(), p) != glm::vec3(0.0f)) points.push_back(p);
    }
    if (points.size() < 2) return mesh;
    // Shared edge vertices with mitred joints, so bends leave no gaps at their outer side.
    const float half = width * 0.5f;
    const glm::vec3 lifted(0.0f, lift, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 before = i > 0 ? RightOf(points[i - 1], points[i]) : RightOf(points[i], points[i + 1]);
        glm::vec3 after = i + 1 < points.size() ? RightOf(points[i], points[i + 1]) : before;
        glm::vec3 mitre = before + after;
        float len = glm::length(mitre);
        mitre = len > 1e-4f ? mitre / len : after;
        // Longer at sharp bends, capped so hairpins do not spike.
        float scale = half / std::max(glm::dot(mitre, after), 0.25f);
        mesh.AddVertex(points[i] - mitre * scale + lifted, kUp);
        mesh.AddVertex(points[i] + mitre * scale + lifted, kUp);
    }
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(points.size()); ++i) {
        std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        mesh.AddTriangleFacing(l0, r0, r1, kUp);
        mesh.AddTriangleFacing(l0, r1, l1, kUp);
    }
    return mesh;
}

Mesh DashedLine(const std::vector<glm::vec3>& path, const DashPattern& pattern) {
    Mesh mesh;
    if (path.size() < 2 || pattern.width <= 0.0f || pattern.dashLength <= 0.0f) return mesh;
    const float gap = std::max(pattern.gapLength, 0.0f);
    const float period = pattern.dashLength + gap;
    float travelled = 0.0f;  // distance along the whole path at the start of this segment
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec3 a = path[i], b = path[i + 1];
        float length = glm::length(b - a);
        glm::vec3 right = RightOf(a, b);
        if (length < 1e-6f || right == glm::vec3(0.0f)) continue;
        glm::vec3 dir = (b - a) / length;
        // Walk the dash intervals that overlap [travelled, travelled + length].
        float start = gap <= 0.0f ? travelled : std::floor(travelled / period) * period;
        float end = gap <= 0.0f ? travelled + length : start + pattern.dashLength;
        while (start < travelled + length) {
            float from = std::max(start, travelled) - travelled;
            float to = std::min(end, travelled + length) - travelled;
            if (to - from > 1e-4f) {
                AddPiece(mesh, a + dir * from, a + dir * to, right, pattern.width, pattern.offset, pattern.lift);
            }
            if (gap <= 0.0f) break;
            start += period;
            end = start + pattern.dashLength;
        }
        travelled += length;
    }
    return mesh;
}

}  // namespace engine::RoadMeshes
