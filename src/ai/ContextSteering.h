#pragma once
// Context steering: a fan of world-fixed directions around the vehicle, each scored by how well
// it leads to the goal and how much danger its sphere cast finds, obstacles and other vehicles
// apart. The driver steers toward the best direction and, on a path, shifts its aim sideways.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/AreaCasts.h"
#include "platform/physics/RaycastHit.h"

namespace OrvaneVehicleAi {

class ContextSteering : public engine::Component {
public:
    engine::Ref<engine::Transform> vehicleTransform;
    int directions = 16;                // Fan size, kept within 8..32
    float rayLength = 10.0f;            // Longest cast (m)
    engine::AnimationCurve raylengthCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // Factor by alignment with the velocity
    float lookAheadFactor = 1.0f;       // The move-direction cast reaches rayLength + speed x this (s)
    float targetWeight = 1.0f;
    float obstacleWeight = 2.0f;
    float otherVehiclesWeight = 0.5f;
    float inertiaWeight = 0.5f;
    float vehicleRadius = 2.0f;         // Vehicle size for the casts (m)
    float obstacleCloseDistance = 4.0f;  // Nearer than this in the move direction is very close (m)
    bool obstacleInCriticalPath_veryClose = false;  // State
    int obstacleLayers = 0;             // Layer mask of obstacles
    int otherVehicleLayers = 0;         // Layer mask of other vehicles
    bool obstacleInMoveDirection = false;  // State: the move-direction cast hit
    bool obstacleInPath = false;        // State: some direction sees an obstacle
    bool vehicleInPath = false;         // State: some direction sees another vehicle
    std::vector<glm::vec3> directionVectors;
    std::vector<glm::vec3> obstaclePositions;
    std::vector<glm::vec3> otherVehiclePositions;
    std::vector<float> interest;
    std::vector<float> danger_obstacle;
    std::vector<float> danger_otherVehicle;  // Without obstacleLayers: only the casts whose exact danger decides are made, the rest 0
    std::vector<float> scores;
    glm::vec3 closestObstaclePosition{0.0f};
    glm::vec3 bestDirection_obstacle{0.0f};
    glm::vec3 bestDirection_otherVehicle{0.0f};
    std::vector<float> new_raylengths;

    static constexpr int kMinDirections = 8;
    static constexpr int kMaxDirections = 32;
    static_assert(kMaxDirections <= 256, "byInterest_ holds direction indices in a byte");

    // Builds the maps and the fan from the vehicle's heading now; nothing without vehicleTransform.
    void InitializeDirections();
    // One evaluation: goal direction, current velocity, direction the vehicle is about to move.
    void GetBestDirection(glm::vec3 goalDirection, glm::vec3 velocity, glm::vec3 moveDirection);
    // +1 when the closest sensed obstacle lies ahead of the vehicle (or none is sensed), -1 behind.
    int closeObstacleDirection();

    int ExecutionOrder() const override { return AiOrder::kContextSteering; }
    void OnEnable() override { InitializeDirections(); }

private:
    // Full half-size ahead, a quarter of the size sideways and behind (m).
    float CastRadius(glm::vec3 direction, glm::vec3 forward) const {
        return vehicleRadius * std::clamp(glm::dot(direction, forward), 0.5f, 1.0f) * 0.5f;
    }
    // The box an evaluation's casts sweep through.
    struct CastBox {
        explicit CastBox(glm::vec3 p) : from(p), lo(p), hi(p) {}
        // Takes in the sphere of `radius` swept from the origin along `direction` for `length`.
        void Cover(glm::vec3 direction, float length, float radius);
        void CoverUnit(glm::vec3 unit, float length, float radius);  // the same along AiMath::Unit(direction)
        glm::vec3 from;
        glm::vec3 lo;
        glm::vec3 hi;
        bool any = false;  // Some cast is swept
    };

    // The casts of one evaluation and what they decide.
    void CastAndScore(glm::vec3 p, glm::vec3 fwd, glm::vec3 moveDirection, float moveLength);
    // A sphere cast past the vehicle's own colliders, within the evaluation's area while it lasts.
    bool Cast(glm::vec3 from, float radius, glm::vec3 direction, float length, int layers, engine::RaycastHit& hit) const;
    // Danger of one direction's cast, 0 on a miss; a cast of no length, or for no layer, sees nothing.
    float CastDanger(glm::vec3 from, float radius, glm::vec3 direction, float length, int layers, float weight,
                     glm::vec3& hitPoint) const;
    // Where Cast's hit can lie, without making it (see AreaCasts::SphereCastBounds).
    engine::CastBounds Bounds(glm::vec3 from, float radius, glm::vec3 direction, float length, int layers) const;

    // Fills byInterest_ with the direction indices, the most interest first.
    void SortByInterest();
    // The other-vehicle map with only the casts that decide what it is read for: sets
    // vehicleInPath and returns the direction of the best other-vehicle score.
    std::size_t CastOtherVehiclesThatDecide(glm::vec3 p, glm::vec3 fwd);

    // What an evaluation knows of a direction's other-vehicle danger: it lies in [least, most].
    struct KnownDanger {
        float least = 0.0f;
        float most = 0.0f;
        bool looked = false;  // the bounds are worked out
        bool exact = false;   // least and most are the danger: the cast was made, or hits nothing
    };

    const engine::AreaCasts* area_ = nullptr;  // The casts' area during an evaluation
    std::vector<std::uint8_t> byInterest_;  // Direction indices (fewer than kMaxDirections), a line at most
    std::vector<KnownDanger> known_;        // Per direction, during CastOtherVehiclesThatDecide
    std::size_t seenHint_ = 0;             // Direction of the most danger from a vehicle when last seen
};

}  // namespace OrvaneVehicleAi
