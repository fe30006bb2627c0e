#pragma once
// Draws the scene through Camera::main(): sky gradient, the light's shadow map, then every
// enabled MeshRenderer lit, shadowed and fogged. Needs a current GL context.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShadowMap.h"

namespace engine {

class MeshRenderer;
class Camera;
class Light;

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Gathers the frame's draws and renders the shadow map (binds its own framebuffer).
    void Prepare(int width, int height);
    // Sky and scene into the currently bound framebuffer.
    void DrawMain();
    const RenderStats& stats() const { return stats_; }
    // Draws and the triangles they submitted, for the frame's counts.
    void Count(long long triangles, int draws = 1) {
        stats_.drawCalls += draws;
        stats_.triangles += triangles;
    }

private:
    struct Draw {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec3 center;   // world bounding sphere
        float radius;
        float distance;     // from the camera (m)
    };
    void DrawShadowMap(const Light& light);
    void DrawSky();
    void DrawObject(const Draw& draw);

    GlProgram lit_;
    GlProgram shadow_;
    GlProgram sky_;
    GpuMeshCache meshes_;
    ShadowMap shadowMap_;
    unsigned int emptyVao_ = 0;
    long long frame_ = 0;

    // Per frame.
    std::vector<Draw> draws_;
    bool hasCamera_ = false;
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::vec3 cameraPosition_{0.0f};
    glm::mat4 lightViewProjection_{1.0f};
    bool shadowsOn_ = false;
    RenderStats stats_;
};

}  // namespace engine
