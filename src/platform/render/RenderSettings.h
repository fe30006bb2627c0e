#pragma once
// Scene-wide look: shadows, fog, sky and ambient light. The game's "Shadows" setting writes
// `shadows`; scenes set the rest when they load. Read by the renderer every frame.
#include "platform/render/Color.h"

namespace engine {

struct RenderSettings {
    static inline bool shadows = true;                            // shadow map on or off, for every light
    static inline int shadowMapSize = 2048;                       // shadow map side (texels)
    static inline float shadowDistance = 60.0f;                   // shadows drawn up to this far from the camera (m)
    static inline Color fogColor = Color(0.72f, 0.80f, 0.88f);    // colour distant surfaces fade to
    static inline float fogDensity = 0.004f;                      // exponential-squared fog density (1/m); 0 is off
    static inline Color skyTop = Color(0.25f, 0.45f, 0.80f);      // sky colour straight up
    static inline Color skyHorizon = Color(0.72f, 0.80f, 0.88f);  // sky colour at the horizon
    static inline Color groundAmbient = Color(0.30f, 0.28f, 0.25f); // ambient light from below
    static inline float ambientIntensity = 0.45f;                 // scale of sky and ground ambient light
    static inline int antiAliasing = 4;                           // multisample count; 0 or 1 is off

    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
