#pragma once
// The AI driver of one vehicle. Each frame it decides raw acceleration, steer and handbrake from
// its mode (drive to a target, or follow the path of its progress tracker), the obstacle
// sensors, the stuck-and-reverse rule and the stop commands; after every component's per-frame
// work it publishes them, the throttle eased, for the vehicle's input provider to copy.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/SplineContainer.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "ai/AiOrder.h"

namespace OrvaneVehicleAi {

class ContextSteering;
class PathProgressTracker;

class AIVehicleController : public engine::Component {
public:
    enum class Ai_Mode { TargetFollow = 0, PathFollow = 1 };

    // One obstacle ray: from its point along the point's forward axis.
    struct Sensor {
        float weight = 0.0f;                        // 1 when the ray hit this frame, else 0
        engine::Ref<engine::Transform> sensorPoint;  // Origin and direction of the ray
        float direction = 0.0f;                     // Side: +1 right, -1 left, 0 centre (fixed at creation)
        engine::RaycastHit hit;                     // The last hit
    };

    Ai_Mode AiMode = Ai_Mode::TargetFollow;
    float InputLerpSpeed = 5.0f;        // Easing rate of the published throttle (1/s)
    glm::vec3 A{0.0f}, B{0.0f}, C{0.0f}, D{0.0f};  // State: the tracker's look-ahead points, shifted sideways (world)
    engine::Ref<engine::Rigidbody> vehicleRigidbody;
    engine::Ref<engine::Transform> vehicleTransform;
    engine::Ref<engine::Transform> target;  // What target-follow drives to
    float stoppingDistance = 1.0f;      // Target-follow stops within this (m)
    float reverseDistance = 15.0f;      // Reverse toward a target behind nearer than this (m)
    float stuckTime = 1.5f;             // Below 1 m/s this long counts as stuck (s)
    float reversingTime = 1.5f;         // Time spent reversing once stuck (s)
    float stuckTimer = 0.0f;            // State (s)
    float reversingTimer = 0.0f;        // State (s)
    float accelerationInputAi = 0.0f;   // State: raw throttle (+) or brake and reverse (-), -1..1
    float steerInputAi = 0.0f;          // State: raw steer, -1 left .. 1 right
    float handBrakeInputAi = 0.0f;      // State: raw handbrake, 0 or 1
    float turnSlowDownSpeed = 10.0f;    // Corners slow the vehicle above this (m/s)
    float decelerationRate = 10.0f;     // Braking the speed-based rule plans with (m/s²)
    float bufferSpeed = 5.0f;           // Band above turnSlowDownSpeed (m/s)
    bool useSpeedBasedBraking = true;   // Brake to stop at the goal
    float turnSlowDownAngle = 15.0f;    // Corners from this angle slow the vehicle (degrees)
    float bufferAngle = 5.0f;           // Band above turnSlowDownAngle (degrees)
    float TurnRadius = 5.0f;            // Radius of the two turning circles (m)
    float ObstacleSlowDownSpeed = 30.0f;  // Above this an obstacle ahead forces braking (m/s)
    float ObstacleTurnDistance = 25.0f;   // Obstacles nearer than this are steered around (m)
    float accelerationInput = 0.0f;     // Published throttle, -1..1
    float steerInput = 0.0f;            // Published steer, -1..1
    float handBrakeInput = 0.0f;        // Published handbrake, 0 or 1
    std::vector<Sensor> frontSensors;
    std::vector<Sensor> sideSensors;
    float sensorLength = 0.0f;          // Base ray length; the speed is added (m)
    int ObstacleLayers = 0;             // Layer mask of obstacles for rays and line of sight
    float roadWidth = 0.0f;             // Road width for avoidance and the lateral offset (m)
    glm::vec3 LocalVehiclevelocity{0.0f};  // State: body velocity in the vehicle's axes (m/s)
    float turnmultiplyer = 0.0f;        // State: -1, 0 or 1; the avoidance steer is its negation
    float SensorTurnAmount = 0.0f;      // State: summed front sensor value
    bool obstacleInPath = false;        // State: some sensor ray hit
    float ObstacleAngle = 0.0f;         // State: centre-hit normal against the vehicle's right
    float pathAngle = 0.0f;             // State: heading or corner angle of the mode (degrees)
    float obstacleDistance = 0.0f;      // State: nearest sensor hit (m), the largest float when none
    bool FL = false, FR = false, RL = false, RR = false, IL = false, IR = false;  // State: where the goal lies
    bool isTakingReverse = false;       // State: the stuck rule is reversing
    bool stopVehicle = false;           // Told to stop
    bool canSteer = true;               // While stopped, steering still follows the mode
    float overrideAccelerationInput = 0.0f, overrideSteerInput = 0.0f, overrideHandBrakeInput = 0.0f;
    bool isOverrideActive = false;
    bool isFrontSensorDetected = false;  // State: some front sensor hit
    bool useReverseIfStuck = true;       // The stuck rule runs (target-follow sets it every frame)
    bool isTargetInVision = false;       // State: nothing of ObstacleLayers between vehicle and target
    bool useContextSteering = false;     // Context steering replaces the ray sensors
    engine::Ref<ContextSteering> contextSteering;
    bool stuckTimerExceeded = false;     // State: the stuck rule fired and has not finished
    float contextSteeringFactor = 0.0f;  // State: lateral offset of the path aim, + to the left (m)

    engine::Transform* progressTransform() const { return progressTransform_.get(); }
    engine::Transform* pathTarget() const { return pathTarget_.get(); }
    PathProgressTracker* pathProgressTracker() const { return pathProgressTracker_.get(); }

    float GetAccelerationInput() const { return accelerationInput; }
    float GetSteerInput() const { return steerInput; }
    float GetHandBrakeInput() const { return handBrakeInput; }

    // Commands.
    void StartVehicleMovement();
    void StopVehicleAndDisableSteering();
    void StopVehicleButAllowSteering();
    void AddContextBasedSteering();
    void RemoveContextBasedSteering();
    void SetTarget(engine::Transform* newTarget);
    void SetPath(std::shared_ptr<engine::SplineContainer> container);
    void switchAiMode(Ai_Mode mode);
    // Path-follow along the shortest route to `destination` over the waypoint graph of the
    // PathFinding on this object, then drive. False, with nothing changed, when there is no
    // PathFinding or no route.
    bool DriveToDestination(glm::vec3 destination);
    void OverrideInput(float acceleration, float steer, float handBrake);
    void ResetInputOverride();

    // The creation steps (run by Awake): sensor sides, the tracker on this object, the two child
    // objects under vehicleTransform. Safe to repeat once references are filled in later.
    void Initialize();

    // The steps of a frame, public so rules can be driven one at a time.
    void Decide();          // the per-frame decision in its order
    void PublishInputs();   // the after-update publishing
    void SensorLogic();
    void TargetFollowRules();
    void PathFollowRules();
    void StuckRule();
    void StopHandling();
    void CheckTargetInVision();
    glm::vec3 GetClosestSensorHitPointToCarProgress() const;
    void ApplyContextSteering(glm::vec3 goal);

    // Goal classification: sets FL..IR and returns the steer toward a goal ahead (0..1).
    float ClassifyGoal(glm::vec3 goal);
    // Quadrant steering from the goal flags; keepSteerWhenStill: target-follow keeps the last steer
    // toward a goal ahead while not rolling forward, path-follow straightens.
    void QuadrantSteering(float steerA, bool keepSteerWhenStill);

    int ExecutionOrder() const override { return AiOrder::kAIVehicleController; }
    void Awake() override;
    void Update() override { Decide(); }
    void LateUpdate() override { PublishInputs(); }

private:
    bool ReferencesPresent();
    // The obstacle steer-away: steers -turnmultiplyer when the obstacle is worth avoiding.
    void SteerAwayFromObstacle(glm::vec3 hitPoint, glm::vec3 goalDirection);
    void SpeedBasedBraking(float distance);
    void Arrive();
    void LogOnce(bool& flag, const char* message);

    engine::Ref<engine::Transform> progressTransform_;
    engine::Ref<engine::Transform> pathTarget_;
    engine::Ref<PathProgressTracker> pathProgressTracker_;
    bool loggedNoBody_ = false;
    bool loggedNoTarget_ = false;
    bool loggedNoTracker_ = false;
};

}  // namespace OrvaneVehicleAi
