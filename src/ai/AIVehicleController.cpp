/*
 * Turns the driving mode and the vehicle's state into throttle, steer and handbrake in two stages.
 * Decide writes the raw inputs, with each later step overwriting earlier ones: the mode's rules
 * first, then the stuck rule, then the stop commands. PublishInputs lets an active override
 * replace the raw values and copies them to the published ones. The commands mostly set modes,
 * flags and references that the next frame reads, so they take effect without driving the vehicle
 * themselves.
 */
#include "ai/AIVehicleController.h"

#include <cmath>
#include <limits>

#include "ai/AiMath.h"
#include "ai/ContextSteering.h"
#include "ai/PathFinding.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"

namespace OrvaneVehicleAi {

namespace {

// The side comes from the sensor point's local x: -0.4 gives -1, exactly 0 gives 0, and a missing
// point also counts as centre.
float SideOf(const AIVehicleController::Sensor& sensor) {
    if (!sensor.sensorPoint) return 0.0f;
    const float x = sensor.sensorPoint->localPosition().x;
    if (x == 0.0f) return 0.0f;
    return x > 0.0f ? 1.0f : -1.0f;
}

engine::Transform* MakeChild(const char* name, engine::Transform& parent) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent);
    return &child->transform();
}

}  // namespace

void AIVehicleController::Awake() { Initialize(); }

void AIVehicleController::Initialize() {
    for (Sensor& s : frontSensors) s.direction = SideOf(s);
    for (Sensor& s : sideSensors) s.direction = SideOf(s);
    if (auto* tracker = GetComponent<PathProgressTracker>()) pathProgressTracker_ = tracker;
    // Without the vehicle's transform the children wait until it is given.
    if (engine::Transform* parent = vehicleTransform.get()) {
        // Created only when absent, so a repeated Initialize adds no second pair of children.
        if (!progressTransform_) progressTransform_ = MakeChild("progressTransform", *parent);
        if (!pathTarget_) pathTarget_ = MakeChild("pathTarget", *parent);
    }
}

void AIVehicleController::LogOnce(bool& flag, const char* message) {
    // A missing reference is reported when it goes missing, not on every frame after.
    if (!flag) engine::Debug::LogError(message);
    flag = true;
}

bool AIVehicleController::ReferencesPresent() {
    if (!vehicleRigidbody || !vehicleTransform) {
        LogOnce(loggedNoBody_, "vehicleRigidbody or vehicleTransform is missing on vehicle");
        return false;
    }
    // Clearing the flag lets a reference that is lost again be reported again.
    loggedNoBody_ = false;
    // Catches a vehicleTransform assigned after Awake, when the children could not be made yet.
    if (!progressTransform_ || !pathTarget_) Initialize();
    return true;
}

void AIVehicleController::Decide() {
    if (!ReferencesPresent()) return;
    // Taken before the rules run, since the stuck and stop rules read the speed from it.
    LocalVehiclevelocity = vehicleTransform->InverseTransformDirection(vehicleRigidbody->velocity());
    if (!useContextSteering) SensorLogic();
    if (AiMode == Ai_Mode::TargetFollow) {
        TargetFollowRules();
    } else if (AiMode == Ai_Mode::PathFollow) {
        PathFollowRules();
    }
    if (useReverseIfStuck) StuckRule();
    StopHandling();
}

void AIVehicleController::PublishInputs() {
    if (!vehicleRigidbody || !vehicleTransform) return;
    // The override replaces the raw values here, after Decide, so it beats the stuck and stop
    // rules too. Its throttle still goes through the easing below.
    if (isOverrideActive) {
        accelerationInputAi = overrideAccelerationInput;
        steerInputAi = overrideSteerInput;
        handBrakeInputAi = overrideHandBrakeInput;
    }
    // Throttle builds up; braking, reversing and letting go act at once.
    if (accelerationInputAi > 0.1f) {
        // With a rate of 5 and a 0.02 s frame the factor is 0.1: from 0 toward 1 the throttle goes
        // 0.1, then 0.19. The clamp keeps a long frame from overshooting; from 0.2 s on it lands
        // on the target.
        accelerationInput += (accelerationInputAi - accelerationInput) * AiMath::Clamp01(engine::Time::deltaTime() * InputLerpSpeed);
    } else {
        accelerationInput = accelerationInputAi;
    }
    steerInput = steerInputAi;
    handBrakeInput = handBrakeInputAi;
}

// Works in three phases: count the time spent slow, reverse for reversingTime, then cancel the
// backward roll and clear the state. A vehicle told to stop is not stuck, so the rule pauses with
// its timers kept.
void AIVehicleController::StuckRule() {
    if (stopVehicle) return;
    const float dt = engine::Time::deltaTime();
    if (glm::length(LocalVehiclevelocity) < 1.0f) {
        stuckTimer += dt;
    } else {
        stuckTimer = 0.0f;
    }
    // Latched, because reversing soon exceeds 1 m/s and resets stuckTimer; without the latch the
    // manoeuvre would end as soon as the vehicle moved.
    if (stuckTimer > stuckTime) stuckTimerExceeded = true;
    if (!stuckTimerExceeded) return;

    reversingTimer += dt;
    if (reversingTimer < reversingTime) {
        isTakingReverse = true;
        accelerationInputAi = -1.0f;
        // With context steering, an obstacle right behind sends the vehicle forward instead.
        if (useContextSteering && contextSteering && contextSteering->closeObstacleDirection() == -1 &&
            contextSteering->obstacleInCriticalPath_veryClose) {
            accelerationInputAi = 1.0f;
        }
        steerInputAi = 0.0f;
    } else if (isTakingReverse) {
        if (LocalVehiclevelocity.z < 0.0f) {
            // Stop the backward roll before driving on.
            accelerationInputAi = 1.0f;
            steerInputAi = 0.0f;
        } else {
            // Reached once the vehicle no longer rolls backward. Both timers and both flags are
            // cleared together so that the next stuck spell starts from zero.
            stuckTimer = 0.0f;
            reversingTimer = 0.0f;
            isTakingReverse = false;
            stuckTimerExceeded = false;
        }
    }
}

void AIVehicleController::StopHandling() {
    if (!stopVehicle) return;
    // Negative throttle brakes while rolling forward but would reverse a standing vehicle, so at 1
    // m/s and below the handbrake takes over.
    if (LocalVehiclevelocity.z > 1.0f) {
        accelerationInputAi = -1.0f;
        handBrakeInputAi = 0.0f;
    } else {
        accelerationInputAi = 0.0f;
        handBrakeInputAi = 1.0f;
    }
    // Applies only while stopping; canSteer has no effect on a moving vehicle that was not told to
    // stop.
    if (!canSteer) steerInputAi = 0.0f;
}

void AIVehicleController::StartVehicleMovement() {
    stopVehicle = false;
    canSteer = true;
}

void AIVehicleController::StopVehicleAndDisableSteering() {
    stopVehicle = true;
    canSteer = false;
}

void AIVehicleController::StopVehicleButAllowSteering() {
    stopVehicle = true;
    canSteer = true;
}

// Does nothing when a component is already referenced. Setting useContextSteering makes Decide
// skip SensorLogic and lets the stuck rule look at close obstacles.
void AIVehicleController::AddContextBasedSteering() {
    if (contextSteering) return;
    auto* added = gameObject().AddComponent<ContextSteering>();
    added->vehicleTransform = vehicleTransform;
    added->InitializeDirections();
    contextSteering = added;
    useContextSteering = true;
}

void AIVehicleController::RemoveContextBasedSteering() {
    if (!contextSteering) return;
    engine::Destroy(contextSteering.get());
    contextSteering = nullptr;
    useContextSteering = false;
}

// Switches the mode even when newTarget is null.
void AIVehicleController::SetTarget(engine::Transform* newTarget) {
    AiMode = Ai_Mode::TargetFollow;
    target = newTarget;
}

void AIVehicleController::SetPath(std::shared_ptr<engine::SplineContainer> container) {
    AiMode = Ai_Mode::PathFollow;
    if (!pathProgressTracker_) pathProgressTracker_ = GetComponent<PathProgressTracker>();
    PathProgressTracker* tracker = pathProgressTracker_.get();
    if (!tracker) return;
    // The container is swapped before the reset, so progress restarts on the new path. Without a
    // tracker the mode has still changed, but the path is dropped.
    tracker->splineContainer = std::move(container);
    tracker->ResetProgress();
}

void AIVehicleController::switchAiMode(Ai_Mode mode) { AiMode = mode; }

bool AIVehicleController::DriveToDestination(glm::vec3 destination) {
    auto* finder = GetComponent<PathFinding>();
    if (!finder) {
        engine::Debug::LogError("pathfinding component is missing on vehicle");
        return false;
    }
    // Without a route the old path would be driven as if it led there: keep driving as before.
    if (!finder->FindPath(destination)) {
        engine::Debug::LogWarning("[AIVehicleController] no route to the destination");
        return false;
    }
    // Nothing is changed until a route exists. After that, progress restarts and any earlier stop
    // command is lifted.
    AiMode = Ai_Mode::PathFollow;
    if (!pathProgressTracker_) pathProgressTracker_ = GetComponent<PathProgressTracker>();
    if (PathProgressTracker* tracker = pathProgressTracker_.get()) tracker->ResetProgress();
    StartVehicleMovement();
    return true;
}

// Stored unclamped and applied by every PublishInputs until ResetInputOverride is called.
void AIVehicleController::OverrideInput(float acceleration, float steer, float handBrake) {
    overrideAccelerationInput = acceleration;
    overrideSteerInput = steer;
    overrideHandBrakeInput = handBrake;
    isOverrideActive = true;
}

void AIVehicleController::ResetInputOverride() {
    overrideAccelerationInput = 0.0f;
    overrideSteerInput = 0.0f;
    overrideHandBrakeInput = 0.0f;
    isOverrideActive = false;
}

}  // namespace OrvaneVehicleAi
