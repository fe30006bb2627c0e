/*
 * Drives the physics worlds of the loaded scenes in two passes, stepping first and delivering
 * callbacks second. The worlds are collected once, so both passes use the same set.
 */
#include "platform/physics/PhysicsModule.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void PhysicsModule::FixedStep(float dt) {
    const auto scenes = engine_.loadedScenes();
    // One slot per loaded scene; a scene without a physics world leaves its slot null and is
    // skipped.
    std::array<PhysicsWorld*, std::tuple_size_v<decltype(scenes)>> worlds{};
    for (std::size_t i = 0; i < scenes.size(); ++i) worlds[i] = scenes[i]->FindSystem<PhysicsWorld>();
    // Every world steps before any callback runs, so callbacks see one consistent moment.
    for (PhysicsWorld* world : worlds) {
        if (world) world->Step(dt);
    }
    for (PhysicsWorld* world : worlds) {
        if (world) world->DeliverCallbacks();
    }
}

PhysicsModule& EnsurePhysics(Engine& engine) {
    // Reusing the module matters: a second one would step each world twice.
    if (auto* module = engine.GetModule<PhysicsModule>()) return *module;
    return engine.AddModule<PhysicsModule>(engine);
}

}  // namespace engine
