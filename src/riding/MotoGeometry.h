#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {

// The parts of a bike that the physics step moves. The second front wheel takes part only
// when both secondary objects are set.
struct MotoGeometry {
    engine::Ref<engine::GameObject> handles;                 // Handlebar assembly, turned by steering
    engine::Ref<engine::GameObject> fVisualWheel;            // Visual front wheel; first child spins
    engine::Ref<engine::GameObject> fPhysicsWheel;           // Front wheel body on its joint
    engine::Ref<engine::GameObject> rPhysicsWheel;           // Rear wheel body on its joint
    engine::Ref<engine::GameObject> secondaryFVisualWheel;   // Optional visual second front wheel
    engine::Ref<engine::GameObject> secondaryFPhysicsWheel;  // Optional physics second front wheel

    bool HasSecondaryPair() const { return secondaryFVisualWheel && secondaryFPhysicsWheel; }
};

}  // namespace TarvelScripts
