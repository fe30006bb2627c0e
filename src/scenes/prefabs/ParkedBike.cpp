/*
 * Builds two still props out of plain objects: a bike made of the named part nodes that
 * AddBikeVisuals dresses, and a padlock to hang above it. Each builder creates its main object
 * under the given parent whatever `visuals` says and adds meshes only when it is set, so the
 * caller gets an object to keep and switch in both cases.
 */
#include "scenes/prefabs/ParkedBike.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "scenes/TestRideLook.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikeVisuals.h"

namespace scenes {

namespace {

engine::GameObject* Child(engine::GameObject& parent, std::string name, glm::vec3 position) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    return go;
}

}  // namespace

engine::GameObject* BuildParkedBike(engine::Transform& parent, bool visuals) {
    engine::GameObject* body = engine::GameObject::Create("ParkedBike", &parent);
    // The same parts the ridden bike dresses, so both look alike; nobody rides this one.
    engine::GameObject* handles = Child(*body, "Handles", bike::kSteeringHead);
    engine::GameObject* front = Child(*body, "FrontVisualWheel", bike::kFrontAxle);
    // The outer node holds the axle position; this inner one, at zero offset, is handed over as
    // the spinning part. The rear wheel needs one node only.
    engine::GameObject* spin = Child(*front, "Spin", glm::vec3(0.0f));
    engine::GameObject* rear = Child(*body, "RearWheel", bike::kRearAxle);
    // These three nodes exist only to carry meshes, so without visuals the body has just the
    // handles and the two wheels as children.
    if (visuals) {
        BikeVisualParts parts;
        parts.body = body;
        parts.handles = handles;
        parts.frontWheelSpin = spin;
        parts.rearPhysicsWheel = rear;
        parts.forkTubes = Child(*body, "ForkTubes", bike::kFrontAxle);
        parts.swingArm = Child(*body, "SwingArm", bike::kSwingArmPivot);
        parts.rearSpring = Child(*body, "RearSpring", bike::kRearSpringTop);
        AddBikeVisuals(parts);
    }
    return body;
}

engine::GameObject* BuildLockMarker(engine::Transform& parent, bool visuals) {
    engine::GameObject* marker = Child(parent.gameObject(), "LockMarker", {0.0f, 2.1f, 0.0f});
    if (visuals) {
        const engine::Material red = engine::Material::Solid(engine::Color(0.85f, 0.12f, 0.1f));
        AddBoxMesh(*marker, {0.5f, 0.4f, 0.18f}, red);
        engine::GameObject* shackle = Child(*marker, "Shackle", {0.0f, 0.32f, 0.0f});
        AddBoxMesh(*shackle, {0.34f, 0.26f, 0.08f}, engine::Material::Solid(engine::Color(0.8f, 0.8f, 0.82f)));
    }
    return marker;
}

}  // namespace scenes
