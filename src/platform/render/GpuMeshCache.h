#pragma once
// GPU copies of meshes, uploaded on first draw and again when a mesh's version changes.
// Entries whose mesh is gone are freed by Collect(). Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace engine {

struct GpuMesh {
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    int indexCount = 0;
    Bounds bounds;            // object space
    float boundingRadius = 0; // from the bounds centre (m)
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Null for empty or invalid meshes.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the GPU copies of meshes nobody holds any more.
    void Collect();
    void Clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
