// The two driving modes of AIVehicleController: drive to a target, or follow the aim point that
// runs ahead along the tracker's path. Steps write the raw inputs in order; a later step
// overwrites an earlier one and an unwritten input keeps last frame's value.
#include <algorithm>
#include <cmath>

#include "ai/AIVehicleController.h"
#include "ai/AiMath.h"
#include "ai/ContextSteering.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"

namespace OrvaneVehicleAi {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kHeadingEaseAngle = 20.0f;   // Above this heading error target-follow eases off the throttle (degrees)
constexpr float kBendWarningSeconds = 1.5f;  // Corners this close in time brake hard above the band

float HorizontalDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

float AIVehicleController::ClassifyGoal(glm::vec3 goal) {
    const engine::Transform& t = *vehicleTransform;
    const glm::vec3 p = t.position();
    const glm::vec3 fwd = t.forward();
    const glm::vec3 right = t.right();
    const glm::vec3 d = AiMath::Unit(goal - p);
    const glm::vec3 l = t.InverseTransformDirection(d);

    IR = HorizontalDistance(p + right * TurnRadius, goal) < TurnRadius;
    IL = HorizontalDistance(p - right * TurnRadius, goal) < TurnRadius;
    const bool outside = !IR && !IL;
    FR = outside && l.z > 0.0f && l.x > 0.0f;
    FL = outside && l.z > 0.0f && l.x < 0.0f;
    RR = outside && l.z < 0.0f && l.x > 0.0f;
    RL = outside && l.z < 0.0f && l.x < 0.0f;
    return std::abs(d.z * fwd.x - d.x * fwd.z);
}

void AIVehicleController::QuadrantSteering(float steerA, bool keepSteerWhenStill) {
    const float vz = LocalVehiclevelocity.z;
    // Too close to turn onto: back up with the opposite lock. IL is applied last, so it wins.
    if (IR) {
        accelerationInputAi = -1.0f;
        steerInputAi = -1.0f;
    }
    if (IL) {
        accelerationInputAi = -1.0f;
        steerInputAi = 1.0f;
    }
    if (FR || FL) {
        accelerationInputAi = 1.0f;
        if (vz > 0.0f) {
            steerInputAi = FR ? steerA : -steerA;
        } else if (!keepSteerWhenStill) {
            steerInputAi = 0.0f;
        }
    }
    if (RR) {
        accelerationInputAi = -1.0f;
        steerInputAi = vz < 0.0f ? -1.0f : 0.0f;
    }
    if (RL) {
        accelerationInputAi = -1.0f;
        steerInputAi = vz < 0.0f ? 1.0f : 0.0f;
    }
}

void AIVehicleController::Arrive() {
    const float vz = LocalVehiclevelocity.z;
    accelerationInputAi = vz > 1.0f ? -1.0f : (vz < -1.0f ? 1.0f : 0.0f);
    steerInputAi = 0.0f;
    handBrakeInputAi = 1.0f;
}

void AIVehicleController::SpeedBasedBraking(float distance) {
    // Plans a stop at the goal. Only while rolling forward: the same rule while reversing would
    // push harder backward instead of braking.
    const float vz = LocalVehiclevelocity.z;
    if (!useSpeedBasedBraking || vz <= 0.0f || !(distance > 0.0f)) return;
    const float need = vz * vz / (2.0f * distance);
    if (need > decelerationRate + 2.0f) {
        accelerationInputAi = -1.0f;
    } else if (need > decelerationRate - 2.0f && need < decelerationRate + 2.0f) {
        accelerationInputAi = -0.5f;
    }
}

void AIVehicleController::SteerAwayFromObstacle(glm::vec3 hitPoint, glm::vec3 goalDirection) {
    const engine::Transform& t = *vehicleTransform;
    const glm::vec3 p = t.position();
    const float vz = LocalVehiclevelocity.z;
    const float obstacleSide = AiMath::SignOrPlus(glm::dot(AiMath::Unit(hitPoint - p), t.right()));
    const float goalSide = AiMath::SignOrPlus(glm::dot(goalDirection, t.right()));
    if ((isFrontSensorDetected && vz > 0.0f) ||
        (vz > 0.0f && obstacleSide == goalSide && glm::dot(goalDirection, t.forward()) > 0.0f)) {
        steerInputAi = -turnmultiplyer;
    }
}

void AIVehicleController::TargetFollowRules() {
    if (!target) {
        LogOnce(loggedNoTarget_, "target is missing on vehicle.");
        accelerationInputAi = steerInputAi = handBrakeInputAi = 0.0f;
        return;
    }
    loggedNoTarget_ = false;
    const engine::Transform& t = *vehicleTransform;
    const glm::vec3 p = t.position();
    const glm::vec3 goal = target->position();
    const float steerA = ClassifyGoal(goal);
    const float dist = glm::distance(p, goal);
    const glm::vec3 d = AiMath::Unit(goal - p);
    const float vz = LocalVehiclevelocity.z;

    if (dist <= stoppingDistance) {
        useReverseIfStuck = false;
        Arrive();
        return;
    }
    useReverseIfStuck = true;
    QuadrantSteering(steerA, true);
    CheckTargetInVision();
    handBrakeInputAi = 0.0f;
    if (dist < reverseDistance) {
        // Reverse toward a near goal behind.
        if (RR) {
            accelerationInputAi = -1.0f;
            steerInputAi = steerA;
        }
        if (RL) {
            accelerationInputAi = -1.0f;
            steerInputAi = -steerA;
        }
    }
    pathAngle = AiMath::Angle(t.forward(), d);
    if (pathAngle > kHeadingEaseAngle) {
        accelerationInputAi += (0.0f - accelerationInputAi) * AiMath::Clamp01(2.0f * engine::Time::deltaTime());
    }
    SpeedBasedBraking(dist);

    if (obstacleInPath && !isTargetInVision && !useContextSteering) {
        if (RR) {
            accelerationInputAi = 1.0f;
            steerInputAi = steerA;
        }
        if (RL) {
            accelerationInputAi = 1.0f;
            steerInputAi = -steerA;
        }
        if (obstacleDistance < dist && obstacleDistance < ObstacleTurnDistance) {
            SteerAwayFromObstacle(GetClosestSensorHitPointToCarProgress(), d);
        }
        if (vz > ObstacleSlowDownSpeed) accelerationInputAi = -1.0f;
    }
    if (useContextSteering && contextSteering) ApplyContextSteering(goal);
}

void AIVehicleController::PathFollowRules() {
    PathProgressTracker* tracker = pathProgressTracker_.get();
    if (!tracker) {
        LogOnce(loggedNoTracker_, "pathProgressTracker component is missing on vehicle");
        accelerationInputAi = steerInputAi = handBrakeInputAi = 0.0f;
        return;
    }
    loggedNoTracker_ = false;
    const engine::Transform& t = *vehicleTransform;
    const glm::vec3 p = t.position();
    const float vz = LocalVehiclevelocity.z;

    // Aim points, shifted sideways by the lateral offset (positive to the left of the path).
    const glm::vec3 T = tracker->GetSplineTangent(tracker->progressDistance + tracker->offset_A);
    const glm::vec3 upOnPath = glm::dot(T, T) > 0.0f ? kUp - glm::dot(kUp, T) * T : kUp;
    const glm::vec3 L = glm::cross(T, upOnPath) * contextSteeringFactor;
    A = tracker->A + L;
    B = tracker->B + L;
    C = tracker->C + L;
    D = tracker->D + L;
    // Each marker is placed in one change, its rotation along when the path gives one.
    auto place = [](engine::Transform& marker, glm::vec3 position, glm::vec3 along, glm::vec3 up) {
        if (glm::dot(along, along) > 0.0f) {
            marker.SetPositionAndRotation(position, engine::LookRotation(along, up));
        } else {
            marker.SetPosition(position);
        }
    };
    if (engine::Transform* aim = pathTarget_.get()) {
        // Back along the path by the offset's size on either side, so a shift to the right does
        // not push the aim further ahead than one to the left.
        place(*aim, A - T * std::abs(contextSteeringFactor), T, upOnPath);
    }
    if (engine::Transform* progress = progressTransform_.get()) {
        place(*progress, tracker->progressPoint, tracker->GetSplineTangent(tracker->progressDistance), kUp);
    }

    const glm::vec3 goal = pathTarget_ ? pathTarget_->position() : A;
    const float steerA = ClassifyGoal(goal);
    const float dist = glm::distance(p, goal);
    const glm::vec3 d = AiMath::Unit(goal - p);
    if (dist <= 0.0f) {
        Arrive();
        return;
    }
    QuadrantSteering(steerA, false);
    handBrakeInputAi = 0.0f;

    const float heading = AiMath::Angle(t.forward(), AiMath::Unit(A - p));
    const float bendB = AiMath::Angle(AiMath::Unit(B - A), AiMath::Unit(C - B));
    const float bendC = AiMath::Angle(AiMath::Unit(C - B), AiMath::Unit(D - C));
    pathAngle = std::max({heading, bendB, bendC});

    if (FR || FL) {
        const float bandAngle = turnSlowDownAngle + bufferAngle;
        const float bandSpeed = turnSlowDownSpeed + bufferSpeed;
        // Seconds to the bends; only looked at while rolling forward faster than the band.
        const bool rolling = vz > 0.0f;
        const float tB = rolling ? glm::distance(p, B) / vz : 0.0f;
        const float tC = rolling ? glm::distance(p, C) / vz : 0.0f;
        if (((tB < kBendWarningSeconds && bendB > bandAngle) || (tC < kBendWarningSeconds && bendC > bandAngle)) &&
            vz > bandSpeed) {
            accelerationInputAi = -1.0f;
        } else if (((bendB > turnSlowDownAngle && bendB < bandAngle) || (bendC > turnSlowDownAngle && bendC < bandAngle)) &&
                   vz > turnSlowDownSpeed && vz < bandSpeed) {
            accelerationInputAi = 0.0f;
        }
        if (heading > turnSlowDownAngle && vz > turnSlowDownSpeed) handBrakeInputAi = 1.0f;
    }
    SpeedBasedBraking(glm::distance(p, D));
    if (obstacleInPath && vz > ObstacleSlowDownSpeed && !useContextSteering) accelerationInputAi = -1.0f;
    if (vz > ObstacleSlowDownSpeed && useContextSteering && contextSteering && contextSteering->obstacleInMoveDirection) {
        accelerationInputAi = -1.0f;
    }

    if (obstacleInPath && obstacleDistance < ObstacleTurnDistance && vz > 0.0f && !useContextSteering) {
        const float half = roadWidth * 0.5f;
        const glm::vec3 pp = tracker->progressPoint;
        const glm::vec3 pr = tracker->progressRight;
        const glm::vec3 hit = GetClosestSensorHitPointToCarProgress();
        const glm::vec3 aimPosition = pathTarget_ ? pathTarget_->position() : goal;
        const glm::vec3 aimRight = pathTarget_ ? pathTarget_->right() : t.right();
        const float vehicleOff = std::abs(glm::dot(pp - p, pr));
        // Off the road: aim back at the centre line.
        if (vehicleOff > half && pathTarget_) pathTarget_->SetPosition(pp);
        const float hitOff = std::abs(glm::dot(hit - pp, pr));
        const float aimOff = std::abs(glm::dot(hit - aimPosition, aimRight));
        if (hitOff < half || aimOff < half || std::abs(vehicleOff - hitOff) < half || vehicleOff > half) {
            SteerAwayFromObstacle(hit, d);
        }
    }
    if (useContextSteering && contextSteering) ApplyContextSteering(pathTarget_ ? pathTarget_->position() : goal);
}

}  // namespace OrvaneVehicleAi
