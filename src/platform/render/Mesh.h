#pragma once
// A triangle mesh built on the CPU. The renderer uploads it to the GPU the first time it is
// drawn and again after MarkChanged(); headless runs never leave the CPU side.
//
// Winding: for each triangle (a, b, c), cross(b - a, c - a) points out of the surface
// (clockwise seen from outside, in the game's left-handed frame).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Bounds.h"
#include "platform/render/Color.h"

namespace engine {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::vector<glm::vec3> positions;   // m, object space
    std::vector<glm::vec3> normals;     // unit length, one per position (or empty)
    std::vector<Color> colors;          // one per position (or empty: white)
    std::vector<std::uint32_t> indices; // three per triangle

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    void Clear();

    // Adds a vertex and returns its index.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, Color color = Color::White());
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // As AddTriangle, swapping b and c if needed so the face points along `outward`.
    void AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward);
    // A flat quad a-b-c-d (in winding order) with its own four vertices and face normal.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color = Color::White());
    // As AddQuad with the corners in either order around the quad, facing `outward`.
    void AddQuadFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
                       Color color = Color::White());
    // Appends `other` moved by `transform` (normals follow the rotation and scale).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Sets every vertex colour.
    void SetColor(Color color);
    // Smooth normals from the triangles sharing each vertex, weighted by area.
    void RecalculateNormals();
    // False when an index is out of range, the index count is not a multiple of three, or
    // normals/colors do not match the positions in number.
    bool IsValid() const;
    Bounds bounds() const;

    // Call after editing the arrays of a mesh that may already be on the GPU.
    void MarkChanged() { ++version_; }
    std::uint64_t id() const { return id_; }            // unique per mesh object
    std::uint64_t version() const { return version_; }  // bumped by MarkChanged

private:
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
