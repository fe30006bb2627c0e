/*
 * Builds triangle geometry in parallel arrays: the quad and append helpers go through AddVertex
 * and AddTriangle, so normals and colours grow in step with positions. Each object carries an id
 * from a process-wide counter plus a version. Clear and assignment from another mesh bump the
 * version, while the adding methods, SetColor and RecalculateNormals do not, so a caller that
 * edits an already uploaded mesh must call MarkChanged itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {
// Ids start at 1; the atomic counter keeps them distinct when meshes are built on several threads.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// A copy is a different mesh to the GPU cache.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), colors(other.colors), indices(other.indices),
      id_(NextMeshId()) {}

// The moved-from mesh is a new, empty one, so it never aliases the moved mesh's GPU copy.
Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)), normals(std::move(other.normals)), colors(std::move(other.colors)),
      indices(std::move(other.indices)), id_(other.id_), version_(other.version_) {
    other.Clear();
    other.id_ = NextMeshId();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        positions = std::move(other.positions);
        normals = std::move(other.normals);
        colors = std::move(other.colors);
        indices = std::move(other.indices);
        // This object keeps its own id, so the new version is what marks its contents as
        // different.
        MarkChanged();
        // Move assignment leaves the source vectors in an unspecified state, so they are emptied
        // explicitly.
        other.Clear();
        other.id_ = NextMeshId();
    }
    return *this;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        positions = other.positions;
        normals = other.normals;
        colors = other.colors;
        indices = other.indices;
        MarkChanged();
    }
    return *this;
}

std::uint32_t Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, Color color) {
    // Keep the optional arrays in step once any vertex has them.
    if (normals.size() < positions.size()) normals.resize(positions.size(), glm::vec3(0, 1, 0));
    if (colors.size() < positions.size()) colors.resize(positions.size(), Color::White());
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    AddTriangle(a, b, c);
}

void Mesh::AddQuadFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, Color color) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        // Walking the corners as a, d, c, b reverses the winding but keeps the a-c diagonal.
        AddQuad(a, d, c, b, color);
    } else {
        AddQuad(a, b, c, d, color);
    }
}

void Mesh::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // When a, b and c lie on one line the cross product is zero, and dividing by its length would
    // give NaN.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    std::uint32_t ia = AddVertex(a, n, color);
    std::uint32_t ib = AddVertex(b, n, color);
    std::uint32_t ic = AddVertex(c, n, color);
    std::uint32_t id = AddVertex(d, n, color);
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added, so the other mesh's indices can be shifted: with 8
    // vertices here, its index 2 becomes 10.
    auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2, a
    // normal along (1, 1, 0) turns to (0.5, 1, 0) before normalising.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two indices to keep faces outward.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        glm::vec3 p = glm::vec3(transform * glm::vec4(other.positions[i], 1.0f));
        glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        n = normalMatrix * n;
        float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        AddVertex(p, n, i < other.colors.size() ? other.colors[i] : Color::White());
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        AddTriangle(a, b, c);
    }
}

void Mesh::SetColor(Color color) { colors.assign(positions.size(), color); }

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an out-of-range index is skipped rather than read past the array;
        // IsValid still reports it.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weights by twice the area.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices that no triangle touches, or whose face normals cancel out, still hold zero
        // here and get the up vector.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

bool Mesh::IsValid() const {
    // A mesh with no indices passes this check; the GPU cache turns it away earlier through
    // empty().
    if (indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!colors.empty() && colors.size() != positions.size()) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
}

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    // Starting from the opposite extremes lets the first position set both corners; lowest() is
    // needed because min() is the smallest positive normal float.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
