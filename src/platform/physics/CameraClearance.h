#pragma once
// Keeps a camera out of solid geometry: pulls it in along the line from the point it watches
// towards where it wants to stand, to just short of the first static or moving collider a
// small sphere meets. Triggers never stop it; layers outside the mask (the bikes and the
// walker by default) are looked through, and so is the watched object itself.
#include <glm/vec3.hpp>

#include "platform/physics/Physics.h"

namespace engine {

class Transform;

struct CameraClearanceSettings {
    float radius = 0.25f;       // of the sphere the camera is treated as (m)
    float minDistance = 0.6f;   // never pulled closer than this to the pivot (m)
    int layerMask = Physics::DefaultRaycastLayers;  // what blocks the view
    // The watched object: its own colliders (at or under it) never stop the camera.
    const Transform* watched = nullptr;
    // Round the pivot: the camera never stands closer, neither pulled in nor where it wanted
    // to be (a follow swinging round through the watched vehicle), so it stays outside what
    // it watches; a wall nearer than this raises it over the pivot instead. 0 leaves a wanted
    // spot near the pivot as it is.
    float keepOut = 0.0f;
};

// Where the camera may stand: `wanted` when the way from `pivot` is clear, else the point just
// before the obstacle.
glm::vec3 ClearCameraPosition(glm::vec3 pivot, glm::vec3 wanted, const CameraClearanceSettings& settings = {});

}  // namespace engine
