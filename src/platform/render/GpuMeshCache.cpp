/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer and hands out a ready vertex
 * array, keyed by mesh id. Get() reuses a copy while its version matches and the mesh it came from
 * is alive, and otherwise checks the mesh and uploads it. A pointer from Get() survives later
 * insertions, since map nodes do not move, but not the removal of its entry by Collect() or
 * Clear().
 */
#include "platform/render/GpuMeshCache.h"

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include "platform/core/Debug.h"

namespace engine {

namespace {
struct Vertex {
    float position[3];
    float normal[3];
    unsigned char color[4];
};

unsigned char ToByte(float v) {
    // Clamping keeps the result within a byte; adding 0.5 rounds to nearest, so 0.5 gives 127.5 +
    // 0.5 = 128.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}
}  // namespace

GpuMeshCache::~GpuMeshCache() { Clear(); }

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    auto it = entries_.find(mesh->id());
    if (it != entries_.end() && it->second.version == mesh->version() && !it->second.mesh.expired()) {
        // An index count of 0 marks a version already found invalid.
        return it->second.gpu.indexCount > 0 ? &it->second.gpu : nullptr;
    }
    Entry& entry = entries_[mesh->id()];
    entry.mesh = mesh;
    entry.version = mesh->version();
    if (!mesh->IsValid()) {
        // Remembered with no GPU copy, so the warning comes once per version, not per frame.
        Free(entry.gpu);
        Debug::LogWarning("a mesh with out-of-range indices or mismatched arrays was not drawn");
        return nullptr;
    }
    Upload(*mesh, entry.gpu);
    return &entry.gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    // A later version reuses the same GL names, and glBufferData replaces their contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps bytes 0..255 to 0..1 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.bounds = mesh.bounds();
    // Half the box diagonal: a box of 3 x 4 x 0 gives 2.5.
    gpu.boundingRadius = glm::length(gpu.bounds.size()) * 0.5f;
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    // Zeroed names make the next Upload create new objects, and the zero index count makes Get()
    // return null.
    gpu = {};
}

void GpuMeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Clear() {
    for (auto& [id, entry] : entries_) Free(entry.gpu);
    entries_.clear();
}

}  // namespace engine
