#pragma once
// Drawing side of the static worlds: mesh renderers, the sun, and the scene-wide sky and fog.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Light;
class Scene;
}  // namespace engine

namespace scenes {

// Draws `mesh` (in the object's space) with `look` on `object`. Empty meshes add nothing.
void AddMesh(engine::GameObject& object, engine::Mesh mesh, const engine::Material& look, bool castShadows = true);

struct SunSettings {
    float pitchDegrees = 50.0f;  // Height of the sun: 90 is straight down
    float yawDegrees = -30.0f;   // Direction the light travels, about y from +z
    engine::Color colour = engine::Color(1.0f, 0.95f, 0.86f);  // Light colour
    float intensity = 1.05f;     // Brightness multiplier
    float shadowStrength = 0.8f; // 0 no darkening .. 1 black shadows
};
engine::Light* AddSun(engine::Scene& scene, const SunSettings& settings);

// Sky, fog and ambient light; the user's shadows switch is left alone.
struct Atmosphere {
    engine::Color skyTop = engine::Color(0.22f, 0.42f, 0.78f);      // Straight up
    engine::Color skyHorizon = engine::Color(0.70f, 0.79f, 0.88f);  // At the horizon; fog fades to it too
    float fogDensity = 0.004f;                                      // Exponential-squared (1/m)
    engine::Color groundAmbient = engine::Color(0.30f, 0.28f, 0.25f);  // Light from below
    float ambientIntensity = 0.45f;                                 // Sky and ground light scale
    float shadowDistance = 80.0f;                                   // Shadows drawn this far out (m)
};
void ApplyAtmosphere(const Atmosphere& atmosphere);

}  // namespace scenes
