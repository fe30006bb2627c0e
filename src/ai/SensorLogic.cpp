// The driver's obstacle senses: ray sensors, the line of sight to the target, the sensor hit to
// steer around, and context steering toward a goal.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/AIVehicleController.h"
#include "ai/AiMath.h"
#include "ai/ContextSteering.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace OrvaneVehicleAi {

namespace {

constexpr float kContextFullLockAngle = 45.0f;  // A best direction this far off the heading is full lock (degrees)
constexpr float kOffsetFullAngle = 30.0f;       // A free direction this far off the goal asks for half the road (degrees)
constexpr float kOffsetOutRate = 10.0f;         // Easing rate of the lateral offset moving out (1/s)
constexpr float kOffsetBackRate = 1.0f;         // ... and moving back (1/s)

// Casts one sensor's ray past the vehicle's own colliders; a sensor without its point senses nothing.
void Cast(AIVehicleController::Sensor& sensor, float length, int layers, const engine::Transform* self) {
    sensor.weight = 0.0f;
    const engine::Transform* point = sensor.sensorPoint.get();
    if (!point) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point->position(), point->forward(), hit, length, layers,
                                 engine::QueryTriggerInteraction::UseGlobal, self)) {
        sensor.weight = 1.0f;
        sensor.hit = hit;
    }
}

}  // namespace

void AIVehicleController::SensorLogic() {
    const float length = sensorLength + glm::length(LocalVehiclevelocity);
    obstacleDistance = std::numeric_limits<float>::max();
    isFrontSensorDetected = false;
    obstacleInPath = false;
    for (Sensor& s : frontSensors) {
        Cast(s, length, ObstacleLayers, vehicleTransform.get());
        if (s.weight == 1.0f) isFrontSensorDetected = true;
    }
    for (Sensor& s : sideSensors) Cast(s, length, ObstacleLayers, vehicleTransform.get());
    for (const auto* list : {&frontSensors, &sideSensors}) {
        for (const Sensor& s : *list) {
            if (s.weight != 1.0f) continue;
            obstacleInPath = true;
            obstacleDistance = std::min(obstacleDistance, s.hit.distance);
        }
    }

    float value = 0.0f;
    const Sensor* centre = nullptr;
    for (const Sensor& s : frontSensors) {
        value += s.weight * s.direction;
        if (s.direction == 0.0f) centre = &s;
    }
    // Hits that cancel out with a centre hit: the hit surface's slant picks the side.
    if (value == 0.0f && centre && centre->weight == 1.0f) {
        ObstacleAngle = glm::dot(centre->hit.normal, transform().right());
        value = ObstacleAngle > 0.0f ? -1.0f : 1.0f;
    }
    SensorTurnAmount = value;
    if (value == 0.0f && obstacleInPath) {
        turnmultiplyer = 0.0f;
    } else {
        turnmultiplyer = value >= 0.0f ? 1.0f : -1.0f;
    }
}

void AIVehicleController::CheckTargetInVision() {
    if (!target || !vehicleTransform) {
        isTargetInVision = false;
        return;
    }
    const glm::vec3 p = vehicleTransform->position();
    const glm::vec3 toTarget = target->position() - p;
    const float distance = glm::length(toTarget);
    // From the vehicle's own position the ray starts among its own colliders: they hide nothing.
    isTargetInVision = !engine::Physics::Raycast(p, AiMath::Unit(toTarget), distance, ObstacleLayers,
                                                 engine::QueryTriggerInteraction::UseGlobal, vehicleTransform.get());
}

glm::vec3 AIVehicleController::GetClosestSensorHitPointToCarProgress() const {
    glm::vec3 reference = vehicleTransform ? vehicleTransform->position() : glm::vec3(0.0f);
    if (AiMode == Ai_Mode::PathFollow && pathProgressTracker_) reference = pathProgressTracker_->progressPoint;
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 closest(0.0f);
    for (const auto* list : {&frontSensors, &sideSensors}) {
        for (const Sensor& s : *list) {
            if (s.weight != 1.0f) continue;
            const float d = glm::distance(s.hit.point, reference);
            if (d < best) {
                best = d;
                closest = s.hit.point;
            }
        }
    }
    return closest;
}

void AIVehicleController::ApplyContextSteering(glm::vec3 goal) {
    ContextSteering* cs = contextSteering.get();
    if (!cs || !vehicleTransform || !vehicleRigidbody) return;
    const engine::Transform& t = *vehicleTransform;
    const glm::vec3 p = t.position();
    const glm::vec3 fwd = t.forward();
    const glm::vec3 toGoal = AiMath::Unit(goal - p);
    const float vz = LocalVehiclevelocity.z;
    const float a = accelerationInputAi;

    // Which way the vehicle is about to move: backward when it is braking out of a roll.
    glm::vec3 move = fwd;
    if ((vz < -1.0f && a > 0.1f) || (vz > 1.0f && a < -0.1f)) {
        move = -fwd;
    } else if (std::abs(a) > 0.1f) {
        move = fwd * a;
    }
    move = AiMath::Unit(move);

    cs->GetBestDirection(toGoal, vehicleRigidbody->velocity(), move);
    const float toObstacleBest = AiMath::SignedAngleAboutUp(fwd, cs->bestDirection_obstacle);
    const float toVehicleBest = AiMath::SignedAngleAboutUp(fwd, cs->bestDirection_otherVehicle);
    if (vz > 0.0f) {
        if (cs->obstacleInPath) {
            steerInputAi = std::clamp(toObstacleBest / kContextFullLockAngle, -1.0f, 1.0f);
        } else if (cs->vehicleInPath && AiMode == Ai_Mode::TargetFollow) {
            steerInputAi = std::clamp(toVehicleBest / kContextFullLockAngle, -1.0f, 1.0f);
        }
    }

    const float dt = engine::Time::deltaTime();
    if (AiMode == Ai_Mode::PathFollow && cs->vehicleInPath && !cs->obstacleInPath) {
        const float e = AiMath::SignedAngleAboutUp(cs->bestDirection_otherVehicle, toGoal);
        const float desired = roadWidth * std::clamp(e / kOffsetFullAngle, -1.0f, 1.0f) * 0.5f;
        const float rate = std::abs(desired) > std::abs(contextSteeringFactor) ? kOffsetOutRate : kOffsetBackRate;
        contextSteeringFactor += (desired - contextSteeringFactor) * AiMath::Clamp01(rate * dt);
    } else {
        contextSteeringFactor += (0.0f - contextSteeringFactor) * AiMath::Clamp01(dt);
    }
}

}  // namespace OrvaneVehicleAi
