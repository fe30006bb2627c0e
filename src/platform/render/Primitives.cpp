/*
 * Generates the vertices and triangles of simple solids. Round shapes are described as a
 * bottom-to-top profile that Lathe sweeps around the y axis, with Disk closing the cylinder's
 * ends; box, plane and ramp are laid out from their corners or a grid. Triangles are handed to the
 * mesh with the direction they should face, so the builders do not work out winding themselves.
 * Get keeps one shared, read-only mesh per type, built together on the first call.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::Primitives {

namespace {

// One point of a profile revolved around the y axis.
struct ProfilePoint {
    // Exactly zero marks a pole, which Lathe tests for when it decides which triangles to emit.
    float radius;     // distance from the axis (m)
    float y;          // height (m)
    glm::vec2 normal; // (outward, up) components of the surface normal
};

// Revolves a bottom-to-top profile around y into a smooth surface.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after whatever the mesh already holds, so a lathe can be added to existing
    // geometry.
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);  // the seam is duplicated
    for (const auto& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            // j = segments comes back to the angle of j = 0, so 24 segments make 25 vertices per
            // ring.
            float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            mesh.AddVertex({p.radius * c, p.y, p.radius * s}, glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s)));
        }
    }
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and b are neighbours on ring k, d and c the points above them on ring k + 1. With
            // 4 segments (5 columns), base 0, k = 1 and j = 2 this gives a = 7, b = 8, c = 13, d =
            // 12.
            std::uint32_t a = base + static_cast<std::uint32_t>(k) * columns + j;
            std::uint32_t b = a + 1;
            std::uint32_t c = a + columns + 1;
            std::uint32_t d = a + columns;
            // The sum of the four corner normals points away from the surface even where one edge
            // of the quad has shrunk to a pole.
            glm::vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
            // Rings of zero radius (poles) would give degenerate triangles.
            if (profile[k + 1].radius > 0.0f) mesh.AddTriangleFacing(a, d, c, outward);
            // This triangle has its edge a-b on ring k and the one before has d-c on ring k + 1,
            // so each is dropped when its own ring is a pole. A quad touching a pole keeps one
            // triangle.
            if (profile[k].radius > 0.0f) mesh.AddTriangleFacing(a, c, b, outward);
        }
    }
}

// Flat disk at height y facing up (+1) or down (-1).
void Disk(Mesh& mesh, float radius, float y, float facing, int segments) {
    glm::vec3 n(0.0f, facing, 0.0f);
    // The disk has its own vertices even where its rim meets a lathed side: the normals differ
    // there, and sharing them would smooth away the hard edge.
    std::uint32_t center = mesh.AddVertex({0.0f, y, 0.0f}, n);
    std::uint32_t first = center + 1;
    for (int j = 0; j < segments; ++j) {
        float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        mesh.AddVertex({radius * std::cos(phi), y, radius * std::sin(phi)}, n);
    }
    for (int j = 0; j < segments; ++j) {
        std::uint32_t a = first + static_cast<std::uint32_t>(j);
        // The modulo closes the fan: with 24 segments, j = 23 joins rim point 23 to rim point 0.
        // No seam copy is needed, as the whole disk has one normal.
        std::uint32_t b = first + static_cast<std::uint32_t>((j + 1) % segments);
        mesh.AddTriangleFacing(center, a, b, n);
    }
}

// Quarter-circle arc of a hemisphere: from the equator to the pole, bottom to top.
void AddCapProfile(std::vector<ProfilePoint>& profile, float radius, float centerY, bool top, int rings) {
    // Both ends are included, so a cap adds rings + 1 points; with 8 rings they are 11.25° apart.
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        // Bottom cap runs from the pole (-90°) up to the equator; top cap from the equator to +90°.
        float angle = top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        float c = std::cos(angle), s = std::sin(angle);
        // In floats the cosine of a quarter turn comes out near zero, not at it. Snapping it gives
        // the pole the exact zero radius that Lathe checks for.
        if (std::abs(c) < 1e-6f) c = 0.0f;
        profile.push_back({radius * c, centerY + radius * s, {c, s}});
    }
}

}  // namespace

Mesh MakeBox(glm::vec3 size) {
    Mesh mesh;
    // The absolute value makes a negative size build the same box as its positive counterpart.
    glm::vec3 h = glm::abs(size) * 0.5f;
    // Each face: outward axis, then two in-plane axes.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    for (const auto& f : faces) {
        // Multiplying an axis by h keeps just that axis's half extent. For size (2, 4, 6) the +x
        // face gets c = (1, 0, 0), u = (0, 2, 0), v = (0, 0, 3), so its corners are (1, ±2, ±3).
        glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
        mesh.AddQuadFacing(c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
    }
    return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float angle = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        float c = std::cos(angle), s = std::sin(angle);
        // The poles are forced to zero radius for the same reason as in AddCapProfile.
        if (i == 0 || i == rings) c = 0.0f;
        profile.push_back({radius * c, radius * s, {c, s}});
    }
    Mesh mesh;
    Lathe(mesh, profile, segments);
    return mesh;
}

Mesh MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Mesh mesh;
    // Two points with the same outward normal make a straight side that is smooth around the axis
    // but does not blend into the caps.
    Lathe(mesh, {{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
    Disk(mesh, radius, h, 1.0f, segments);
    Disk(mesh, radius, -h, -1.0f, segments);
    return mesh;
}

Mesh MakeCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Radius 0.5 and height 2 give 0.5: the cap centres sit at y = ±0.5 and the tips at ±1. A
    // height below twice the radius clamps to 0, which yields a sphere of the full radius.
    float straight = std::max(height * 0.5f - radius, 0.0f);  // half length of the cylinder part
    std::vector<ProfilePoint> profile;
    // The bottom cap must go in first, since Lathe expects points from bottom to top. It fills
    // indices 0 to capRings, so the top cap's equator lands at capRings + 1, the index erased
    // below.
    AddCapProfile(profile, radius, -straight, false, capRings);
    // The top cap starts at the equator, which ends the cylinder part.
    AddCapProfile(profile, radius, straight, true, capRings);
    // With no cylinder part the two equator rings coincide; keep one.
    if (straight <= 0.0f) profile.erase(profile.begin() + capRings + 1);
    Mesh mesh;
    Lathe(mesh, profile, segments);
    return mesh;
}

Mesh MakePlane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Mesh mesh;
    const glm::vec3 up(0, 1, 0);
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t i = 0; i <= n; ++i) {
        for (std::uint32_t j = 0; j <= n; ++j) {
            float x = (static_cast<float>(j) / static_cast<float>(n) - 0.5f) * width;
            float z = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * depth;
            mesh.AddVertex({x, 0.0f, z}, up);
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j < n; ++j) {
            // A row holds n + 1 vertices, so d is one row after a, and c is next to d. With n = 2,
            // cell i = 1, j = 0 uses a = 3, b = 4, c = 7, d = 6.
            std::uint32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
            mesh.AddTriangleFacing(a, b, c, up);
            mesh.AddTriangleFacing(a, c, d, up);
        }
    }
    return mesh;
}

Mesh MakeRamp(glm::vec3 size) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    Mesh mesh;
    // Corners: front (-z) edge on the ground, back (+z) edge at the top.
    glm::vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);
    glm::vec3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);
    glm::vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);
    mesh.AddQuadFacing(fl, fr, br, bl, {0, -1, 0});               // bottom
    mesh.AddQuadFacing(bl, br, tr, tl, {0, 0, 1});                // back wall
    // The slope runs along (0, size.y, size.z), and this vector is perpendicular to it. A unit
    // ramp gets about (0, 0.71, -0.71), facing up and towards the low end.
    glm::vec3 slopeNormal = glm::normalize(glm::vec3(0.0f, size.z, -size.y));
    mesh.AddQuadFacing(fl, fr, tr, tl, slopeNormal);              // slope
    // The two sides are single triangles. Their corners are added again with a sideways normal, so
    // the edges to the slope stay sharp.
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 n(side, 0, 0);
        glm::vec3 a = side < 0 ? fl : fr, b = side < 0 ? bl : br, c = side < 0 ? tl : tr;
        std::uint32_t ia = mesh.AddVertex(a, n), ib = mesh.AddVertex(b, n), ic = mesh.AddVertex(c, n);
        mesh.AddTriangleFacing(ia, ib, ic, n);
    }
    return mesh;
}

std::shared_ptr<const Mesh> Get(PrimitiveType type) {
    static std::once_flag once;
    // Indexed by the enum's value: a new PrimitiveType needs a larger array and its own entry
    // below, otherwise Get reads out of range or returns null.
    static std::array<std::shared_ptr<const Mesh>, 6> meshes;
    // Concurrent first callers wait here until all the meshes exist; later calls just copy a
    // pointer.
    std::call_once(once, [] {
        meshes[static_cast<int>(PrimitiveType::Box)] = std::make_shared<const Mesh>(MakeBox());
        meshes[static_cast<int>(PrimitiveType::Sphere)] = std::make_shared<const Mesh>(MakeSphere());
        meshes[static_cast<int>(PrimitiveType::Cylinder)] = std::make_shared<const Mesh>(MakeCylinder());
        meshes[static_cast<int>(PrimitiveType::Capsule)] = std::make_shared<const Mesh>(MakeCapsule());
        meshes[static_cast<int>(PrimitiveType::Plane)] = std::make_shared<const Mesh>(MakePlane());
        meshes[static_cast<int>(PrimitiveType::Ramp)] = std::make_shared<const Mesh>(MakeRamp());
    });
    return meshes[static_cast<int>(type)];
}

}  // namespace engine::Primitives
