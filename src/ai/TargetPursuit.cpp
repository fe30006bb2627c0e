#include "ai/TargetPursuit.h"

#include "ai/AIVehicleController.h"
#include "ai/PathFinding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace OrvaneVehicleAi {

engine::Transform* TargetPursuit::Chased() const {
    if (target) return target.get();
    return driver ? driver->target.get() : nullptr;
}

bool TargetPursuit::InSight(glm::vec3 from, glm::vec3 to, int layers, const engine::Transform* self) const {
    const glm::vec3 lift(0.0f, sightHeight, 0.0f);
    const glm::vec3 a = from + lift;
    const glm::vec3 ray = to + lift - a;
    const float length = glm::length(ray);
    if (length < 1e-4f) return true;
    // A corridor as wide as the car, so a view past a corner is no way past it.
    engine::RaycastHit hit;
    return !engine::Physics::SphereCast(a, sightRadius, ray / length, hit, length, layers,
                                        engine::QueryTriggerInteraction::UseGlobal, self);
}

void TargetPursuit::ResetPursuit() {
    onRoute_ = false;
    hiddenFor_ = 0.0f;
    sincePlan_ = replanSeconds;
    AIVehicleController* d = driver.get();
    if (!d) return;
    if (engine::Transform* chased = Chased()) d->SetTarget(chased);
    d->stuckTimer = 0.0f;
    d->reversingTimer = 0.0f;
    d->isTakingReverse = false;
    d->stuckTimerExceeded = false;
    d->accelerationInputAi = d->steerInputAi = d->handBrakeInputAi = 0.0f;
    d->accelerationInput = d->steerInput = d->handBrakeInput = 0.0f;
    d->StartVehicleMovement();
}

void TargetPursuit::FollowTargetDirectly() {
    onRoute_ = false;
    if (engine::Transform* chased = Chased()) driver->SetTarget(chased);
}

void TargetPursuit::PlanRoute(glm::vec3 destination) {
    sincePlan_ = 0.0f;
    plannedFor_ = destination;
    const auto* finder = GetComponent<PathFinding>();
    // A route of one waypoint has nothing to follow: the target is round the nearest corner.
    if (!finder || !driver->DriveToDestination(destination) || finder->waypoints.size() < 2) {
        FollowTargetDirectly();
        return;
    }
    ++routesPlanned_;
    onRoute_ = true;
    routeEnd_ = finder->waypoints.back() ? finder->waypoints.back()->Position() : destination;
}

void TargetPursuit::Update() { Step(engine::Time::deltaTime()); }

void TargetPursuit::AssistCorner() {
    AIVehicleController* d = driver.get();
    if (!d || d->AiMode != AIVehicleController::Ai_Mode::TargetFollow || d->isTakingReverse || d->stopVehicle) return;
    if (d->pathAngle > cornerAngle && d->LocalVehiclevelocity.z > cornerSpeed) d->accelerationInputAi = -1.0f;
}

void TargetPursuit::Step(float dt) {
    AIVehicleController* d = driver.get();
    engine::Transform* chased = Chased();
    if (!d || !chased || !d->vehicleTransform) return;
    const glm::vec3 p = d->vehicleTransform->position();
    const glm::vec3 t = chased->position();
    const bool visible = glm::distance(p, t) < directRange || InSight(p, t, d->ObstacleLayers, d->vehicleTransform.get());
    if (visible) {
        hiddenFor_ = 0.0f;
        sincePlan_ = replanSeconds;  // the next loss of sight plans at once
        if (onRoute_) FollowTargetDirectly();
        return;
    }
    hiddenFor_ += dt;
    sincePlan_ += dt;
    if (hiddenFor_ < lostSightSeconds) return;
    const bool due = sincePlan_ >= replanSeconds;
    if (!onRoute_) {
        // Just lost sight, or a plan gave nothing to follow a while ago: plan from here.
        if (due) PlanRoute(t);
        return;
    }
    if (glm::distance(p, routeEnd_) < arriveRadius) {
        // The route is driven; the target went on elsewhere: straight at it until the next plan.
        FollowTargetDirectly();
        return;
    }
    if (due && glm::distance(t, plannedFor_) > replanDistance) PlanRoute(t);
}

}  // namespace OrvaneVehicleAi
