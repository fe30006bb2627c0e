#pragma once
// The scene's directional light (the sun). It shines along its transform's forward axis.
// Only the first enabled light is used.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class Light : public Component {
public:
    ~Light() override;

    Color color = Color(1.0f, 0.96f, 0.88f);  // colour of the light
    float intensity = 1.0f;                   // brightness multiplier
    bool shadows = true;                      // casts shadows (when RenderSettings::shadows is on)
    float shadowStrength = 0.85f;             // 0 no darkening .. 1 no direct light in shadow

    glm::vec3 direction() const;  // unit vector the light travels along (world)

    void OnEnable() override;
    void OnDisable() override;

    // The light the renderer uses, or null.
    static Light* main();
};

}  // namespace engine
