#pragma once
// A small world for physics tests: an engine with the physics module, a ground box and
// helpers to add bodies and step fixed steps of 0.02 s.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine::test {

inline ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tol) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << "), tolerance " << tol;
}

inline constexpr float kStep = 0.02f;  // the engine's default fixed step (s)

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        EnsurePhysics(engine);
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    // Runs `steps` frames of one fixed step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Tick(kStep);
    }

    GameObject& Object(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(position);
        return *o;
    }

    // A static box whose top face is at y = top.
    BoxCollider& Ground(float top = 0.0f, glm::vec3 size = {40.0f, 1.0f, 40.0f}) {
        GameObject& g = Object("Ground", {0.0f, top - size.y * 0.5f, 0.0f});
        g.tag = "Ground";
        auto* box = g.AddComponent<BoxCollider>();
        box->SetSize(size);
        return *box;
    }

    Rigidbody& Box(glm::vec3 position, float mass = 1.0f, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& o = Object("Box", position);
        o.AddComponent<BoxCollider>()->SetSize(size);
        auto* body = o.AddComponent<Rigidbody>();
        body->SetMass(mass);
        return *body;
    }

    Rigidbody& Ball(glm::vec3 position, float mass = 1.0f, float radius = 0.5f) {
        GameObject& o = Object("Ball", position);
        o.AddComponent<SphereCollider>()->SetRadius(radius);
        auto* body = o.AddComponent<Rigidbody>();
        body->SetMass(mass);
        return *body;
    }

    Engine engine;
};

}  // namespace engine::test
