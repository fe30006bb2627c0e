/*
 * Gives the static worlds their visible side: meshes on objects, one shadow-casting sun, and the
 * sky, fog and ambient light. Meshes and the sun become components in the scene, whereas the
 * atmosphere goes into shared render settings and stays until something overwrites it.
 */
#include "scenes/world/WorldLook.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace scenes {

void AddMesh(engine::GameObject& object, engine::Mesh mesh, const engine::Material& look, bool castShadows) {
    // An empty mesh leaves the object without a renderer, so callers can't count on finding one.
    if (mesh.empty()) return;
    auto* renderer = object.AddComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(mesh)), look);
    renderer->castShadows = castShadows;
}

// The light belongs to the new "Sun" object; callers may adjust it through the returned pointer
// but don't own it.
engine::Light* AddSun(engine::Scene& scene, const SunSettings& settings) {
    engine::GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::Euler(settings.pitchDegrees, settings.yawDegrees, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = settings.colour;
    light->intensity = settings.intensity;
    light->shadows = true;
    light->shadowStrength = settings.shadowStrength;
    return light;
}

void ApplyAtmosphere(const Atmosphere& atmosphere) {
    engine::RenderSettings::skyTop = atmosphere.skyTop;
    engine::RenderSettings::skyHorizon = atmosphere.skyHorizon;
    // Fog takes the horizon's colour so that distant geometry fades into the sky.
    engine::RenderSettings::fogColor = atmosphere.skyHorizon;
    engine::RenderSettings::fogDensity = atmosphere.fogDensity;
    engine::RenderSettings::groundAmbient = atmosphere.groundAmbient;
    engine::RenderSettings::ambientIntensity = atmosphere.ambientIntensity;
    engine::RenderSettings::shadowDistance = atmosphere.shadowDistance;
}

}  // namespace scenes
