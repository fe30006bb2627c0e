#pragma once
// Steps the physics of every loaded scene once per fixed step, then delivers the contact and
// trigger callbacks. Add it with EnsurePhysics.
#include "platform/core/EngineModule.h"

namespace engine {

class Engine;

class PhysicsModule : public EngineModule {
public:
    explicit PhysicsModule(Engine& engine) : engine_(engine) {}

    // Activation needs no hook here: colliders, bodies and joints leave and join their world
    // through their own OnDisable/OnEnable, which the engine runs for the whole subtree.
    void FixedStep(float dt) override;

private:
    Engine& engine_;
};

// Adds the physics module to the engine unless it is there already.
PhysicsModule& EnsurePhysics(Engine& engine);

}  // namespace engine
