/*
 * Draws one frame of the scene in two steps that share member state. Prepare must run first: it
 * takes the camera matrices, picks the visible objects and renders the shadow map, which leaves
 * another framebuffer bound. The scene's own framebuffer therefore has to be bound before
 * DrawMain, which reads the prepared matrices, draw list and shadow flag to paint sky, opaque and
 * then blended objects. The warm-up passes use the same helpers and overwrite that state, so a
 * Prepare has to come between them and a real frame.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/core/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/ShadowFit.h"

namespace engine {

namespace {
constexpr int kShadowUnit = 1;
// Prepare increments the counter before testing it, so the first collection comes on the 120th
// call, not the first.
constexpr int kCollectEveryFrames = 120;

// mat4(0.5f) puts 0.5 on the whole diagonal, w included. Left so, the perspective divide would
// undo the scale: a corner at 0.5 becomes 0.25 / 0.5 = 0.5. With w back at 1 it stays at 0.25.
glm::mat4 WarmModel() {
    glm::mat4 m(0.5f);
    m[3][3] = 1.0f;
    return m;
}

// The longest basis column, so a bounding sphere still encloses an unevenly scaled mesh: a scale
// of (1, 3, 2) gives 3, and a radius of 2 becomes 6.
float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// The ready flag is set only after all three programs build, so a partial set is never drawn with.
// The first failure returns at once.
bool SceneRenderer::Init(std::string& error) {
    if (programsReady_) return true;
    if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!shadow_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // A core profile context needs a vertex array bound for any draw, even the sky triangle, which
    // reads no attributes.
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    programsReady_ = true;
    return true;
}

// A failure is remembered, so a broken shader is not compiled again on every frame.
bool SceneRenderer::EnsurePrograms() {
    if (programsReady_) return true;
    if (programsFailed_) return false;
    std::string error;
    if (Init(error)) return true;
    // Logged once; the frames go on with the UI alone.
    programsFailed_ = true;
    Debug::LogError("the renderer cannot draw the scene: " + error);
    return false;
}

void SceneRenderer::Prepare(int width, int height) {
    // Cleared here and not in DrawMain, so the counts of the shadow pass and the main pass add up
    // in one total.
    stats_ = {};
    draws_.clear();
    if (++frame_ % kCollectEveryFrames == 0) meshes_.Collect();

    Camera* camera = Camera::main();
    hasCamera_ = false;
    // With no camera nothing is compiled, and DrawMain stops after its clear because hasCamera_
    // stays false.
    if (!camera || !EnsurePrograms()) return;
    hasCamera_ = true;
    // A height of 0 would otherwise divide by zero.
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    view_ = camera->viewMatrix();
    projection_ = camera->projectionMatrix(aspect);
    cameraPosition_ = camera->transform().position();
    Frustum frustum = Frustum::FromMatrix(projection_ * view_);

    Light* light = Light::main();
    shadowsOn_ = light && light->shadows && RenderSettings::shadows && light->shadowStrength > 0.0f;
    Frustum lightFrustum;
    if (shadowsOn_) {
        ShadowFitInput fit;
        fit.cameraPosition = cameraPosition_;
        fit.cameraForward = camera->transform().forward();
        fit.lightDirection = light->direction();
        // Shadows past the far plane could not be seen, so a shadow distance of 150 with a far
        // plane at 100 fits only 100 and spends the map's texels there.
        fit.distance = std::min(RenderSettings::shadowDistance, camera->farClipPlane);
        fit.mapSize = RenderSettings::shadowMapSize;
        lightViewProjection_ = FitShadow(fit);
        lightFrustum = Frustum::FromMatrix(lightViewProjection_);
    }

    // Everything in view or able to cast into the shadowed area.
    std::vector<Draw> casters;
    // The two tests are independent: an object behind the camera is counted as culled, yet can
    // still be a caster whose shadow falls into view.
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || !r->isActiveAndEnabled()) continue;
        const GpuMesh* gpu = meshes_.Get(r->mesh);
        if (!gpu) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        glm::vec3 center = glm::vec3(model * glm::vec4(gpu->bounds.center, 1.0f));
        float radius = gpu->boundingRadius * MaxScale(model);
        Draw d{r, gpu, model, center, radius, glm::length(center - cameraPosition_)};
        if (frustum.IntersectsSphere(center, radius)) {
            draws_.push_back(d);
        } else {
            ++stats_.culled;
        }
        if (shadowsOn_ && r->castShadows && lightFrustum.IntersectsSphere(center, radius, true)) casters.push_back(d);
    }

    if (shadowsOn_ && shadowMap_.Ensure(RenderSettings::shadowMapSize)) {
        BeginShadowPass();
        for (const Draw& d : casters) {
            // This pass writes depth alone, so a half-transparent caster shadows as fully as an
            // opaque one; only zero alpha drops out.
            if (d.renderer->material.color.a <= 0.0f) continue;
            DrawCaster(*d.mesh, d.model);
        }
        EndShadowPass();
        stats_.shadowCasters = static_cast<int>(casters.size());
        stats_.shadowPass = true;
    } else {
        // Also reached when the map could not be made. DrawMain then lights everything unshadowed
        // instead of sampling a map that was not rendered.
        shadowsOn_ = false;
    }
}

void SceneRenderer::BeginShadowPass() {
    shadowMap_.BindForWriting();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Casters nearer the light than the box still land at depth 0.
    glEnable(GL_DEPTH_CLAMP);
    // Both sides cast, so open or flat meshes shadow from either side, and DrawCaster need not
    // care about mirrored winding.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, more on steep slopes, so surfaces do not shadow
    // themselves.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    shadow_.Set("uLightViewProjection", lightViewProjection_);
}

// Relies on BeginShadowPass having put the shadow program in use.
void SceneRenderer::DrawCaster(const GpuMesh& mesh, const glm::mat4& model) {
    shadow_.Set("uModel", model);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    Count(mesh.indexCount / 3);
}

// Offset and clamping would distort the main pass too. Culling stays off and the shadow
// framebuffer stays bound; SetFrameUniforms and the caller deal with those.
void SceneRenderer::EndShadowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_CLAMP);
}

// Leaves the cleared depth untouched, so everything drawn later covers the sky. Depth testing and
// culling are still off on return, which is why SetFrameUniforms has to follow.
void SceneRenderer::DrawSky() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInverseViewProjection", glm::inverse(projection_ * view_));
    sky_.Set("uCameraPosition", cameraPosition_);
    sky_.Set("uSkyTop", RenderSettings::skyTop.rgb());
    sky_.Set("uSkyHorizon", RenderSettings::skyHorizon.rgb());
    sky_.Set("uFogColor", RenderSettings::fogColor.rgb());
    Light* light = Light::main();
    sky_.Set("uHasSun", light ? 1 : 0);
    if (light) {
        // The light's direction points the way it travels; the sky shader wants the way towards
        // the sun.
        sky_.Set("uSunDirection", -light->direction());
        sky_.Set("uSunColor", light->color.rgb() * light->intensity);
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(1);
    // glClear obeys the depth mask, so leaving it off would make the next depth clear do nothing.
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawMain() {
    const Color& horizon = RenderSettings::skyHorizon;
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!hasCamera_) return;
    DrawSky();
    SetFrameUniforms();

    // Opaque first, then see-through objects far to near over them.
    std::vector<const Draw*> opaque, blended;
    // Alpha 1 counts as opaque. Alpha 0 lands in the blended list, where DrawMesh skips it.
    for (const Draw& d : draws_) (d.renderer->material.color.a < 1.0f ? blended : opaque).push_back(&d);
    std::sort(blended.begin(), blended.end(), [](const Draw* a, const Draw* b) { return a->distance > b->distance; });
    for (const Draw* d : opaque) DrawObject(*d);
    if (!blended.empty()) {
        BeginBlended();
        for (const Draw* d : blended) DrawObject(*d);
        EndBlended();
    }
    glBindVertexArray(0);
    stats_.drawn = static_cast<int>(draws_.size());
}

// Uniforms keep their values in the program, so these are set once and DrawMesh adds only what
// differs per object. It also restores the depth and culling state that the shadow and sky passes
// changed.
void SceneRenderer::SetFrameUniforms() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    lit_.Use();
    lit_.Set("uViewProjection", projection_ * view_);
    lit_.Set("uCameraPosition", cameraPosition_);
    lit_.Set("uFogColor", RenderSettings::fogColor.rgb());
    lit_.Set("uFogDensity", std::max(RenderSettings::fogDensity, 0.0f));
    float ambient = std::max(RenderSettings::ambientIntensity, 0.0f);
    lit_.Set("uSkyAmbient", RenderSettings::skyTop.rgb() * ambient);
    lit_.Set("uGroundAmbient", RenderSettings::groundAmbient.rgb() * ambient);
    Light* light = Light::main();
    lit_.Set("uHasLight", light ? 1 : 0);
    if (light) {
        lit_.Set("uLightDirection", glm::normalize(light->direction()));
        lit_.Set("uLightColor", light->color.rgb() * std::max(light->intensity, 0.0f));
        lit_.Set("uShadowStrength", std::clamp(light->shadowStrength, 0.0f, 1.0f));
    }
    lit_.Set("uShadowMap", kShadowUnit);
    lit_.Set("uLightViewProjection", lightViewProjection_);
    if (shadowsOn_) {
        shadowMap_.BindTexture(kShadowUnit);
        // With a 2048 map and a distance of 100 m, a texel is 1/2048 of the map and the offset
        // below is 200 / 2048, about 0.1 m.
        float texel = 1.0f / static_cast<float>(shadowMap_.size());
        lit_.Set("uShadowTexel", texel);
        // About two texels of the shadow box, in metres.
        lit_.Set("uNormalOffset", 2.0f * std::min(RenderSettings::shadowDistance, 1000.0f) * texel);
        glActiveTexture(GL_TEXTURE0);
    }
}

// Depth testing stays on, so opaque objects still hide see-through ones, but without depth writes
// see-through objects do not cut each other out.
void SceneRenderer::BeginBlended() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

void SceneRenderer::EndBlended() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawObject(const Draw& d) {
    DrawMesh(d.renderer->material, d.renderer->receiveShadows, *d.mesh, d.model);
}

void SceneRenderer::DrawMesh(const Material& m, bool receiveShadows, const GpuMesh& mesh, const glm::mat4& model) {
    if (m.color.a <= 0.0f) return;
    glm::mat3 linear(model);
    lit_.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scale: for a scale of (2, 1,
    // 1), normal (1, 1, 0) becomes (0.5, 1, 0) before the shader normalizes it.
    lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    lit_.Set("uColor", m.color.rgba());
    lit_.Set("uPatternColor", m.patternColor.rgba());
    lit_.Set("uPattern", static_cast<int>(m.pattern));
    // The shader divides by the cell size, so it must stay above zero.
    lit_.Set("uPatternScale", std::max(m.patternScale, 1e-3f));
    lit_.Set("uLineWidth", std::max(m.lineWidth, 0.0f));
    lit_.Set("uUnlit", m.unlit ? 1 : 0);
    lit_.Set("uEmission", m.emission);
    lit_.Set("uShadows", shadowsOn_ && receiveShadows ? 1 : 0);
    // Meshes are wound clockwise seen from outside; a mirroring scale flips that.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    Count(mesh.indexCount / 3);
    glFrontFace(GL_CCW);
}

// The shared pointer keeps the box alive between the two warm-up passes. The result can be null,
// and both callers check it.
const GpuMesh* SceneRenderer::WarmMesh() {
    if (!warmMesh_) warmMesh_ = Primitives::Get(PrimitiveType::Box);
    return meshes_.Get(warmMesh_);
}

// A box half a unit wide in the middle of an identity view, so every stage sees fragments.
void SceneRenderer::WarmShadowPass() {
    if (!EnsurePrograms() || !shadowMap_.Ensure(RenderSettings::shadowMapSize)) return;
    const GpuMesh* mesh = WarmMesh();
    if (!mesh) return;
    lightViewProjection_ = glm::mat4(1.0f);
    BeginShadowPass();
    DrawCaster(*mesh, WarmModel());
    EndShadowPass();
    glBindVertexArray(0);
}

void SceneRenderer::WarmMainPass() {
    if (!EnsurePrograms()) return;
    const GpuMesh* mesh = WarmMesh();
    if (!mesh) return;
    view_ = projection_ = lightViewProjection_ = glm::mat4(1.0f);
    cameraPosition_ = glm::vec3(0.0f, 0.0f, -2.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky();
    // Both shadow states: the shadow map bound, and the frames of a light without shadows.
    for (bool shadows : {true, false}) {
        // A map of size 0 makes this round unshadowed too; SetFrameUniforms would otherwise divide
        // by that size.
        shadowsOn_ = shadows && shadowMap_.size() > 0;
        SetFrameUniforms();
        Material material = Material::Solid(Color::White());
        const glm::mat4 model = WarmModel();
        DrawMesh(material, true, *mesh, model);
        BeginBlended();
        material.color.a = 0.5f;
        DrawMesh(material, true, *mesh, model);
        EndBlended();
    }
    glBindVertexArray(0);
    // Drops the warm-up's traces: its draws stay out of the statistics, and drawsScene() is false
    // until Prepare finds a camera.
    shadowsOn_ = false;
    hasCamera_ = false;
    stats_ = {};
}

}  // namespace engine
