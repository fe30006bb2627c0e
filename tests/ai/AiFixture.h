#pragma once
// A small physics world for AI tests: an engine with the physics module and a ground, a vehicle
// whose driver is stepped by hand (its own updates are off), and helpers for targets and walls.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "ai/AIVehicleController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

namespace aitest {

using OrvaneVehicleAi::AIVehicleController;
using Mode = AIVehicleController::Ai_Mode;

inline constexpr float kFrame = 0.02f;

class AiFixture : public ::testing::Test {
protected:
    AiFixture() {
        engine::EnsurePhysics(engine);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    // One frame; the driver's time step is this frame's delta.
    void Tick(float dt = kFrame) { engine.Tick(dt); }

    // A vehicle at `position` facing `yaw` degrees (0 = +z), its driver off so tests call its steps.
    AIVehicleController& Vehicle(glm::vec3 position = glm::vec3(0.0f), float yaw = 0.0f) {
        engine::GameObject* go = engine::GameObject::Create("Vehicle");
        go->transform().SetPositionAndRotation(position, engine::Euler(0.0f, yaw, 0.0f));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* driver = go->AddComponent<AIVehicleController>();
        driver->vehicleRigidbody = body;
        driver->vehicleTransform = &go->transform();
        driver->Initialize();
        driver->SetEnabled(false);
        return *driver;
    }

    engine::Transform& Marker(glm::vec3 position, const char* name = "Target") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        return go->transform();
    }

    // A static box on the "Default" layer.
    engine::GameObject& Wall(glm::vec3 centre, glm::vec3 size, float yaw = 0.0f) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->transform().SetPositionAndRotation(centre, engine::Euler(0.0f, yaw, 0.0f));
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        engine::Physics::SyncTransforms();
        return *go;
    }

    engine::Engine engine;
};

}  // namespace aitest
