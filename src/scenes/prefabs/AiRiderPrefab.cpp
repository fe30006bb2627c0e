#include "scenes/prefabs/AiRiderPrefab.h"

#include <utility>
#include <vector>

#include "ai/AIVehicleController.h"
#include "ai/ContextSteering.h"
#include "ai/PathProgressTracker.h"
#include "ai/Zandr_InputProvider.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoController.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikePrefab.h"

namespace scenes {

namespace {

using OrvaneVehicleAi::AIVehicleController;

constexpr int kBikeLayer = 2;            // Bikes are on "Ignore Raycast", so their own rays skip them
constexpr float kSensorHeight = 0.35f;   // Wheel-hub height: a bike ahead shows its tyres there (m)
constexpr float kNose = 1.2f;            // Just beyond the front tyre (m)
constexpr float kFrontSplay = 15.0f;     // The splayed front rays turn out by this (degrees)
constexpr float kSideSplay = 45.0f;      // Side rays (degrees)
constexpr float kLookAround = 30.0f;     // Reach of the context casts: 1.5 s at racing speed (m)
// For the context casts: two bikes abreast, so a bike ahead within a couple of metres of the
// line is seen by the cast along it, not slipped between two (m).
constexpr float kCastWidth = 3.2f;
// Another bike weighs as much as an obstacle: a free way beside it beats the way through it.
constexpr float kOtherBikeWeight = 2.0f;

AIVehicleController::Sensor SensorAt(engine::GameObject& root, const char* name, glm::vec3 at, float yaw) {
    engine::GameObject* point = engine::GameObject::Create(name, &root.transform());
    point->transform().SetLocalPositionAndRotation(at, engine::Euler(0.0f, yaw, 0.0f));
    point->layer = kBikeLayer;
    AIVehicleController::Sensor s;
    s.sensorPoint = &point->transform();
    return s;
}

void AddDriver(engine::GameObject& root, const AiRiderOptions& options) {
    auto* bike = root.GetComponent<TarvelScripts::MotoController>();
    auto* driver = root.AddComponent<AIVehicleController>();
    driver->AiMode = AIVehicleController::Ai_Mode::PathFollow;
    driver->vehicleRigidbody = root.GetComponent<engine::Rigidbody>();
    driver->vehicleTransform = &root.transform();
    driver->roadWidth = options.passingWidth;
    driver->ObstacleLayers = 1 << kBikeLayer;
    driver->sensorLength = 3.0f;
    // A bike leans through a corner at well under what a car would take it at.
    driver->turnSlowDownSpeed = options.cornerSpeed;
    driver->bufferSpeed = 4.0f;
    driver->turnSlowDownAngle = 12.0f;
    driver->bufferAngle = 4.0f;
    driver->decelerationRate = 5.0f;
    // Three parallel rays as wide as the bike's shoulders, and two splayed ones.
    const float x = 0.3f;
    driver->frontSensors = {
        SensorAt(root, "SensorFrontLeft", {-x, kSensorHeight, kNose}, 0.0f),
        SensorAt(root, "SensorFrontLeftOut", {-x * 0.5f, kSensorHeight, kNose}, -kFrontSplay),
        SensorAt(root, "SensorFrontRightOut", {x * 0.5f, kSensorHeight, kNose}, kFrontSplay),
        SensorAt(root, "SensorFrontRight", {x, kSensorHeight, kNose}, 0.0f),
        SensorAt(root, "SensorFrontCentre", {0.0f, kSensorHeight, kNose}, 0.0f),
    };
    driver->sideSensors = {
        SensorAt(root, "SensorSideLeft", {-x, kSensorHeight, kNose - 0.2f}, -kSideSplay),
        SensorAt(root, "SensorSideRight", {x, kSensorHeight, kNose - 0.2f}, kSideSplay),
    };

    // Other bikes shift the aim sideways; nothing else counts, so the barriers of a corner do
    // not pull the steering off the line.
    auto* context = root.AddComponent<OrvaneVehicleAi::ContextSteering>();
    context->vehicleTransform = &root.transform();
    context->rayLength = kLookAround;
    // Far along the way it is going, a few metres to the sides and behind: passing needs the
    // first, and short casts keep the fan cheap.
    context->raylengthCurve = engine::AnimationCurve::FromPoints(
        std::vector<std::pair<float, float>>{{-1.0f, 0.15f}, {0.5f, 0.3f}, {1.0f, 1.0f}}, engine::CurveTangents::Linear);
    context->vehicleRadius = kCastWidth;
    context->otherVehiclesWeight = kOtherBikeWeight;
    context->obstacleLayers = 0;
    context->otherVehicleLayers = 1 << kBikeLayer;
    context->InitializeDirections();
    driver->contextSteering = context;
    driver->useContextSteering = true;

    auto* tracker = root.AddComponent<OrvaneVehicleAi::PathProgressTracker>();
    tracker->aiVehicleController = driver;
    tracker->splineContainer = options.path;
    tracker->totalLaps = options.laps;
    // Look further along the line than a car needs: a bike brakes later and leans less.
    tracker->offset_A = 12.0f;
    tracker->offset_AB = 18.0f;
    tracker->offset_BC = 18.0f;
    // Once its laps are done the rider pulls over at its spot, or rolls to a stop on its line.
    tracker->OnAllLapsCompleted.AddWiredListener([d = engine::Ref<AIVehicleController>(driver), spot = options.finishSpot] {
        if (!d) return;
        if (spot) {
            d->SetTarget(spot.get());
        } else {
            d->StopVehicleButAllowSteering();
        }
    });

    auto* bridge = root.AddComponent<OrvaneVehicleAi::Zandr_InputProvider>();
    bridge->inputType = OrvaneVehicleAi::Zandr_InputProvider::InputType::Ai;
    bridge->bicycleController = bike;
    bridge->aiVehicleController = driver;
}

}  // namespace

engine::Prefab MakeAiRiderPrefab(const AiRiderOptions& options) {
    BikePrefabOptions bike;
    bike.isAI = true;
    bike.rider = options.rider;
    bike.visuals = options.visuals;
    bike.paint = options.paint;
    const engine::Prefab base = MakeBikePrefab(bike);
    return {options.name, [base, options](engine::GameObject& root) {
                base.build(root);
                AddDriver(root, options);
            }};
}

}  // namespace scenes
