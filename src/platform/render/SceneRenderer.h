#pragma once
// Draws the scene through Camera::main(): sky gradient, the light's shadow map, then every
// enabled MeshRenderer lit, shadowed and fogged. Needs a current GL context.
#include <memory>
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
struct Material;

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the scene's programs; Prepare does it on the first frame with a camera when
    // nobody called it before. False when a program does not build (logged once).
    bool EnsurePrograms();
    bool programsReady() const { return programsReady_; }
    // Gathers the frame's draws and renders the shadow map (binds its own framebuffer).
    void Prepare(int width, int height);
    // Whether this frame draws the 3D scene (there is a main camera and the programs built).
    bool drawsScene() const { return hasCamera_; }
    // Sky and scene into the currently bound framebuffer.
    void DrawMain();
    // Draws a box once through every program and state a scene frame uses, off screen: the
    // shadow pass (binds the shadow map's framebuffer), then, with the scene's framebuffer
    // bound, the sky and the lit box opaque and see-through. Drivers that compile shader
    // variants at their first draw do it here instead of in the first frame of a ride.
    void WarmShadowPass();
    void WarmMainPass();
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
    bool Init(std::string& error);
    void BeginShadowPass();
    void DrawCaster(const GpuMesh& mesh, const glm::mat4& model);
    void EndShadowPass();
    void DrawSky();
    void SetFrameUniforms();
    void BeginBlended();
    void EndBlended();
    void DrawObject(const Draw& draw);
    void DrawMesh(const Material& material, bool receiveShadows, const GpuMesh& mesh, const glm::mat4& model);
    const GpuMesh* WarmMesh();

    GlProgram lit_;
    GlProgram shadow_;
    GlProgram sky_;
    GpuMeshCache meshes_;
    ShadowMap shadowMap_;
    unsigned int emptyVao_ = 0;
    long long frame_ = 0;
    bool programsReady_ = false;
    bool programsFailed_ = false;
    std::shared_ptr<const Mesh> warmMesh_;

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
