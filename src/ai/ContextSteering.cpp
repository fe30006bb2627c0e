#include "ai/ContextSteering.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "ai/AiMath.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"

namespace OrvaneVehicleAi {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kInertiaSpeed = 0.1f;  // Below this speed the velocity adds no interest (m/s)

// Danger of one direction's cast, 0 on a miss; a cast of no length, or for no layer, sees nothing
// and is not made.
float CastDanger(glm::vec3 from, float radius, glm::vec3 dir, float length, int layers, float weight, glm::vec3& hitPoint) {
    if (!(length > 0.0f) || layers == 0) return 0.0f;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(from, radius, dir, hit, length, layers)) return 0.0f;
    hitPoint = hit.point;
    return weight * (1.0f - hit.distance / length);
}

bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 1e-5f * 1e-5f; }

}  // namespace

void ContextSteering::InitializeDirections() {
    if (!vehicleTransform) return;
    directions = std::clamp(directions, kMinDirections, kMaxDirections);
    const auto n = static_cast<std::size_t>(directions);
    for (auto* list : {&interest, &danger_obstacle, &danger_otherVehicle, &scores, &new_raylengths}) list->assign(n, 0.0f);
    for (auto* list : {&directionVectors, &obstaclePositions, &otherVehiclePositions}) list->assign(n, glm::vec3(0.0f));
    const glm::vec3 forward = vehicleTransform->forward();
    for (std::size_t i = 0; i < n; ++i) {
        // Clockwise seen from above: a quarter of the fan points to the vehicle's right.
        const float degrees = static_cast<float>(i) * 360.0f / static_cast<float>(n);
        directionVectors[i] = engine::AngleAxis(degrees, kUp) * forward;
    }
}

void ContextSteering::GetBestDirection(glm::vec3 goalDirection, glm::vec3 velocity, glm::vec3 moveDirection) {
    if (!vehicleTransform || directionVectors.empty()) return;
    const glm::vec3 p = vehicleTransform->position();
    const glm::vec3 fwd = vehicleTransform->forward();
    const float speed = glm::length(velocity);
    const glm::vec3 tu = AiMath::Unit(goalDirection);
    const glm::vec3 uu = AiMath::Unit(velocity);
    std::fill(interest.begin(), interest.end(), 0.0f);
    std::fill(danger_obstacle.begin(), danger_obstacle.end(), 0.0f);

    const std::size_t n = directionVectors.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 di = directionVectors[i];
        interest[i] = glm::dot(di, tu) * targetWeight;
        if (speed > kInertiaSpeed) interest[i] += inertiaWeight * glm::dot(di, uu);
        const float radius = vehicleRadius * std::clamp(glm::dot(di, fwd), 0.5f, 1.0f) * 0.5f;
        const float length = rayLength * raylengthCurve.Evaluate(glm::dot(uu, AiMath::Unit(di)));
        new_raylengths[i] = length;
        danger_obstacle[i] = CastDanger(p, radius, di, length, obstacleLayers, obstacleWeight, obstaclePositions[i]);
        danger_otherVehicle[i] =
            CastDanger(p, radius, di, length, otherVehicleLayers, otherVehiclesWeight, otherVehiclePositions[i]);
    }
    obstacleInPath = std::any_of(danger_obstacle.begin(), danger_obstacle.end(), [](float d) { return d > 0.0f; });
    vehicleInPath = std::any_of(danger_otherVehicle.begin(), danger_otherVehicle.end(), [](float d) { return d > 0.0f; });

    // The first maximum wins.
    float bestObstacle = std::numeric_limits<float>::lowest();
    float bestVehicle = std::numeric_limits<float>::lowest();
    std::size_t obstacleIndex = 0, vehicleIndex = 0;
    for (std::size_t i = 0; i < n; ++i) {
        scores[i] = interest[i] - danger_obstacle[i];
        if (scores[i] > bestObstacle) {
            bestObstacle = scores[i];
            obstacleIndex = i;
        }
        const float vehicleScore = interest[i] - danger_otherVehicle[i];
        if (vehicleScore > bestVehicle) {
            bestVehicle = vehicleScore;
            vehicleIndex = i;
        }
    }
    bestDirection_obstacle = directionVectors[obstacleIndex];
    bestDirection_otherVehicle = directionVectors[vehicleIndex];

    engine::RaycastHit hit;
    obstacleInCriticalPath_veryClose =
        obstacleLayers != 0 &&
        engine::Physics::SphereCast(p, vehicleRadius * 0.25f, moveDirection, hit, rayLength, obstacleLayers) &&
        hit.distance < obstacleCloseDistance;
    obstacleInMoveDirection = obstacleLayers != 0 && engine::Physics::SphereCast(p, vehicleRadius * 0.5f, moveDirection, hit,
                                                                                 rayLength + speed * lookAheadFactor, obstacleLayers);
}

int ContextSteering::closeObstacleDirection() {
    if (directions < 1 || !vehicleTransform) return 1;
    const glm::vec3 p = vehicleTransform->position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    glm::vec3 kept(0.0f);
    const std::size_t n = std::min({danger_obstacle.size(), obstaclePositions.size(), otherVehiclePositions.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (!(danger_obstacle[i] > 0.0f)) continue;
        for (glm::vec3 point : {obstaclePositions[i], otherVehiclePositions[i]}) {
            if (IsZero(point)) continue;
            const float d = glm::distance(point, p);
            if (d < best) {
                best = d;
                kept = point;
                found = true;
                closestObstaclePosition = point;
            }
        }
    }
    if (!found) return 1;
    return glm::dot(AiMath::Unit(kept - p), vehicleTransform->forward()) >= 0.0f ? 1 : -1;
}

}  // namespace OrvaneVehicleAi
