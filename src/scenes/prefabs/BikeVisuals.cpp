#include "scenes/prefabs/BikeVisuals.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/BikeDimensions.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Material;
using engine::PrimitiveType;

// A mesh-only child; unit primitives are scaled to size.
engine::GameObject* Part(engine::GameObject& parent, std::string name, PrimitiveType shape, glm::vec3 position,
                         glm::vec3 scale, Color color, glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::Euler(euler));
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(shape, Material::Solid(color));
    return go;
}

void Tyre(engine::GameObject& parent) {
    const float d = 2.0f * bike::kWheelRadius;
    // The unit cylinder stands along y; turned onto the axle (x).
    Part(parent, "Tyre", PrimitiveType::Cylinder, glm::vec3(0.0f), {d, bike::kTyreWidth * 0.5f, d},
         Color(0.08f, 0.08f, 0.08f), {0.0f, 0.0f, 90.0f});
    Part(parent, "Rim", PrimitiveType::Cylinder, glm::vec3(0.0f), {d * 0.6f, bike::kTyreWidth * 0.55f, d * 0.6f},
         Color(0.75f, 0.75f, 0.78f), {0.0f, 0.0f, 90.0f});
}

// Pitch (degrees) that turns the unit y axis onto `along`, which lies in the y-z plane.
float TiltTowards(glm::vec3 along) { return engine::Mathf::Rad2Deg * std::atan2(along.z, along.y); }

}  // namespace

void AddBikeVisuals(const BikeVisualParts& parts) {
    const Color paint = parts.paint;
    const Color dark(0.12f, 0.12f, 0.14f);
    const Color metal(0.6f, 0.6f, 0.62f);
    engine::GameObject& body = *parts.body;
    Part(body, "Frame", PrimitiveType::Box, {0.0f, 0.62f, 0.0f}, {0.22f, 0.28f, 1.05f}, dark);
    Part(body, "Engine", PrimitiveType::Box, {0.0f, 0.45f, 0.05f}, {0.3f, 0.3f, 0.45f}, metal);
    Part(body, "Tank", PrimitiveType::Box, {0.0f, 0.9f, 0.2f}, {0.34f, 0.22f, 0.5f}, paint, {-8.0f, 0.0f, 0.0f});
    Part(body, "Seat", PrimitiveType::Box, {0.0f, 0.9f, -0.3f}, {0.28f, 0.1f, 0.5f}, dark);
    Part(body, "Tail", PrimitiveType::Box, {0.0f, 0.95f, -0.62f}, {0.24f, 0.14f, 0.3f}, paint, {12.0f, 0.0f, 0.0f});
    Part(body, "Exhaust", PrimitiveType::Cylinder, {0.16f, 0.45f, -0.45f}, {0.1f, 0.3f, 0.1f}, metal,
         {80.0f, 0.0f, 0.0f});

    if (parts.handles) {
        engine::GameObject& handles = *parts.handles;
        Part(handles, "Bar", PrimitiveType::Cylinder, {0.0f, 0.05f, -0.05f}, {0.05f, 0.33f, 0.05f}, dark,
             {0.0f, 0.0f, 90.0f});
        Part(handles, "Headlight", PrimitiveType::Sphere, {0.0f, -0.05f, 0.12f}, {0.16f, 0.16f, 0.1f},
             Color(1.0f, 0.95f, 0.7f));
    }
    if (parts.forkTubes) {
        // The tubes run from the front axle up to the steering head and slide with the axle.
        const glm::vec3 head = bike::kSteeringHead - bike::kFrontAxle;
        Part(*parts.forkTubes, "Fork", PrimitiveType::Box, head * 0.5f, {0.08f, glm::length(head), 0.08f}, metal,
             {TiltTowards(head), 0.0f, 0.0f});
    }
    if (parts.swingArm) {
        const glm::vec3 axle = bike::kRearAxle - bike::kSwingArmPivot;
        Part(*parts.swingArm, "Arm", PrimitiveType::Box, axle * 0.5f, {0.06f, 0.06f, glm::length(axle)}, dark,
             {TiltTowards(glm::vec3(0.0f, axle.z, -axle.y)), 0.0f, 0.0f});
    }
    if (parts.rearSpring) {
        // Hangs from its top mount, so a squeeze lifts its lower end with the arm.
        Part(*parts.rearSpring, "Coil", PrimitiveType::Cylinder, {0.0f, -0.12f, 0.0f}, {0.07f, 0.12f, 0.07f},
             Color(0.9f, 0.75f, 0.1f));
    }
    if (parts.frontWheelSpin) Tyre(*parts.frontWheelSpin);
    if (parts.rearPhysicsWheel) Tyre(*parts.rearPhysicsWheel);
}

}  // namespace scenes
