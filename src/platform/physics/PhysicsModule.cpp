#include "platform/physics/PhysicsModule.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void PhysicsModule::FixedStep(float dt) {
    std::vector<PhysicsWorld*> worlds;
    for (Scene* scene : engine_.loadedScenes()) {
        if (auto* world = scene->FindSystem<PhysicsWorld>()) worlds.push_back(world);
    }
    // Every world steps before any callback runs, so callbacks see one consistent moment.
    for (PhysicsWorld* world : worlds) world->Step(dt);
    for (PhysicsWorld* world : worlds) world->DeliverCallbacks();
}

PhysicsModule& EnsurePhysics(Engine& engine) {
    if (auto* module = engine.GetModule<PhysicsModule>()) return *module;
    return engine.AddModule<PhysicsModule>(engine);
}

}  // namespace engine
