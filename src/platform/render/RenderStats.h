#pragma once
// What the renderer did in its last frame.

namespace engine {

struct RenderStats {
    int drawn = 0;          // renderers drawn in the main pass
    int culled = 0;         // renderers outside the view
    int shadowCasters = 0;  // renderers drawn into the shadow map
    bool shadowPass = false;
    int drawCalls = 0;        // every draw the frame issued: sky, shadow map, scene, UI
    long long triangles = 0;  // triangles those draws submitted
};

}  // namespace engine
