/*
 * Builds a drivable AI car under a root object supplied by the prefab. The physics comes first: a
 * rigidbody with one box, then four wheel colliders, each paired with a separate transform for its
 * look. The driver component gets the body, the road settings and five sensor points, and the
 * input provider is then handed both driver and vehicle, so each must exist before it is linked.
 * Meshes are optional and carry no colliders, so the car is wired the same way without them.
 */
#include "scenes/prefabs/DemoCarPrefab.h"

#include <array>
#include <memory>
#include <string>

#include "ai/AIVehicleController.h"
#include "ai/DemoInputProvider.h"
#include "ai/DemoVehicleController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Material;
using engine::PrimitiveType;
using OrvaneVehicleAi::AIVehicleController;

// The body origin sits on the ground between the axles when the car rests on its springs.
constexpr glm::vec3 kBodyBoxCenter{0.0f, 0.95f, 0.0f};
// With the centre at 0.95 m, the box spans 0.55 to 1.35 m in height and reaches 2.1 m ahead,
// leaving the ground clear for the wheels.
constexpr glm::vec3 kBodyBoxSize{1.8f, 0.8f, 4.2f};
// Level with the underside of the box (0.95 - 0.4 = 0.55 m), well below its middle, which makes
// the car harder to roll over.
constexpr glm::vec3 kCenterOfMass{0.0f, 0.55f, 0.0f};
constexpr float kBodyDrag = 0.2f;            // Caps the top speed near 40 m/s at full drive (1/s)
constexpr float kBodyAngularDrag = 0.5f;     // (1/s)
constexpr float kSensorHeight = 0.75f;       // (m)
constexpr float kNose = 2.2f;                // Centre to just beyond the front bumper (m)
constexpr float kSensorSplay = 25.0f;        // Outer front sensors turn out by this (degrees)

engine::GameObject* Child(engine::GameObject& parent, std::string name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::Euler(euler));
    return go;
}

void Shape(engine::GameObject& parent, std::string name, PrimitiveType shape, glm::vec3 position, glm::vec3 scale,
           Color color, glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject* go = Child(parent, std::move(name), position, euler);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(shape, Material::Solid(color));
}

// Hull reuses the collider's centre and size, so what is seen matches what is hit. The roof bar
// rests on the cabin: 1.62 + 0.3 = 1.92 m, which is also 1.98 - 0.06.
void BodyLook(engine::GameObject& root) {
    engine::GameObject& look = *Child(root, "Body", glm::vec3(0.0f));
    Shape(look, "Hull", PrimitiveType::Box, kBodyBoxCenter, kBodyBoxSize, Color(0.9f, 0.9f, 0.92f));
    Shape(look, "Cabin", PrimitiveType::Box, {0.0f, 1.62f, -0.25f}, {1.6f, 0.6f, 2.1f}, Color(0.12f, 0.14f, 0.2f));
    Shape(look, "Bumper", PrimitiveType::Box, {0.0f, 0.7f, 2.12f}, {1.82f, 0.25f, 0.12f}, Color(0.15f, 0.15f, 0.15f));
    Shape(look, "RoofBar", PrimitiveType::Box, {0.0f, 1.98f, -0.25f}, {1.2f, 0.12f, 0.3f}, Color(0.2f, 0.3f, 0.9f));
}

// The holder is made even without visuals, because the vehicle is given its transform either way.
// It stays unscaled and unturned; the tyre's scale and quarter turn sit on the children, so posing
// the holder does not disturb them.
engine::Transform* WheelLook(engine::GameObject& root, std::string name, bool visuals) {
    engine::GameObject* wheel = Child(root, std::move(name), glm::vec3(0.0f));
    if (visuals) {
        const float d = 2.0f * car::kWheelRadius;
        // The unit cylinder stands along y; turned onto the axle (x).
        Shape(*wheel, "Tyre", PrimitiveType::Cylinder, glm::vec3(0.0f), {d, 0.12f, d}, Color(0.07f, 0.07f, 0.07f),
              {0.0f, 0.0f, 90.0f});
        // Slightly thicker than the tyre (0.13 against 0.12), so the rim shows at both sides
        // instead of being buried.
        Shape(*wheel, "Rim", PrimitiveType::Cylinder, glm::vec3(0.0f), {d * 0.6f, 0.13f, d * 0.6f},
              Color(0.7f, 0.7f, 0.72f), {0.0f, 0.0f, 90.0f});
    }
    return &wheel->transform();
}

// The sensor's place and direction come from a child of the car, so they move and turn with it.
// Negative yaw turns to the left, positive to the right.
AIVehicleController::Sensor SensorAt(engine::GameObject& root, std::string name, glm::vec3 at, float yaw) {
    AIVehicleController::Sensor s;
    s.sensorPoint = &Child(root, std::move(name), at, {0.0f, yaw, 0.0f})->transform();
    return s;
}

void BuildCar(engine::GameObject& root, const DemoCarOptions& options) {
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(car::kMass);
    rb->SetDrag(kBodyDrag);
    rb->SetAngularDrag(kBodyAngularDrag);
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetCenter(kBodyBoxCenter);
    box->SetSize(kBodyBoxSize);
    rb->SetCenterOfMass(kCenterOfMass);

    auto* vehicle = root.AddComponent<OrvaneVehicleAi::DemoVehicleController>();
    const std::array<const char*, 4> names{"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};
    // Same order as the names: front left, front right, rear left, rear right; the assignments
    // after the loop rely on it. At rest the wheel centre is one radius up, 0.36 m, so the spring
    // hangs 0.51 - 0.36 = 0.15 m below its mount, half of its 0.3 m travel.
    const std::array<glm::vec3, 4> mounts{
        glm::vec3(-car::kHalfTrack, car::kMountHeight, car::kHalfWheelbase),
        glm::vec3(car::kHalfTrack, car::kMountHeight, car::kHalfWheelbase),
        glm::vec3(-car::kHalfTrack, car::kMountHeight, -car::kHalfWheelbase),
        glm::vec3(car::kHalfTrack, car::kMountHeight, -car::kHalfWheelbase)};
    std::array<engine::WheelCollider*, 4> wheels{};
    std::array<engine::Transform*, 4> looks{};
    for (std::size_t i = 0; i < 4; ++i) {
        engine::GameObject* mount = Child(root, std::string(names[i]) + "Collider", mounts[i]);
        wheels[i] = mount->AddComponent<engine::WheelCollider>();
        wheels[i]->radius = car::kWheelRadius;
        wheels[i]->suspensionDistance = car::kSuspensionTravel;
        // Parented to the root, not to the collider's mount, so the look can move apart from the
        // fixed mount.
        looks[i] = WheelLook(root, names[i], options.visuals);
    }
    vehicle->frontLeftWheel = wheels[0];
    vehicle->frontRightWheel = wheels[1];
    vehicle->rearLeftWheel = wheels[2];
    vehicle->rearRightWheel = wheels[3];
    vehicle->frontLeftTransform = looks[0];
    vehicle->frontRightTransform = looks[1];
    vehicle->rearLeftTransform = looks[2];
    vehicle->rearRightTransform = looks[3];

    auto* driver = root.AddComponent<AIVehicleController>();
    driver->vehicleRigidbody = rb;
    driver->vehicleTransform = &root.transform();
    driver->ObstacleLayers = options.obstacleLayers;
    driver->roadWidth = options.roadWidth;
    driver->sensorLength = 4.0f;
    // Plans its stops well inside what its brakes can do, so it does not overshoot.
    driver->decelerationRate = 5.0f;
    // These points lie ahead of the body box, which ends at 2.1 m, so sensing starts outside the
    // car's own collider.
    driver->frontSensors = {
        SensorAt(root, "SensorFrontLeft", {-0.8f, kSensorHeight, kNose}, -kSensorSplay),
        SensorAt(root, "SensorFrontCentre", {0.0f, kSensorHeight, kNose}, 0.0f),
        SensorAt(root, "SensorFrontRight", {0.8f, kSensorHeight, kNose}, kSensorSplay),
    };
    // At 1.0 m sideways these also clear the box, whose half width is 0.9 m.
    driver->sideSensors = {
        SensorAt(root, "SensorSideLeft", {-1.0f, kSensorHeight, 1.2f}, -60.0f),
        SensorAt(root, "SensorSideRight", {1.0f, kSensorHeight, 1.2f}, 60.0f),
    };

    auto* provider = root.AddComponent<OrvaneVehicleAi::DemoInputProvider>();
    provider->inputType = OrvaneVehicleAi::DemoInputProvider::InputType::Ai;
    provider->aiVehicleController = driver;
    provider->demoVehicleController = vehicle;

    if (options.visuals) BodyLook(root);
}

}  // namespace

engine::Prefab MakeDemoCarPrefab(const DemoCarOptions& options) {
    // Options are captured by value, so the prefab stays usable after the caller's options are
    // gone.
    return {options.name, [options](engine::GameObject& root) { BuildCar(root, options); }};
}

}  // namespace scenes
