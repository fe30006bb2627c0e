#pragma once
// Keeps an AI driver after a moving target through a street network: straight at the target
// (target-follow) while it is near or nothing of the driver's obstacle layers stands between
// them, and along the shortest route over the waypoint graph (DriveToDestination) while blocks
// hide it, planned again as the target moves away from where the route leads. Driving straight
// at a target off to the side, it brakes for the turn, where the driver alone would circle it.
#include <glm/glm.hpp>

#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace OrvaneVehicleAi {

class AIVehicleController;

class TargetPursuit : public engine::Component {
public:
    engine::Ref<AIVehicleController> driver;  // On the same vehicle; needs a PathFinding for routes
    engine::Ref<engine::Transform> target;    // What is chased; the driver's target when unset
    float directRange = 30.0f;       // A target nearer than this is driven at straight (m)
    float sightHeight = 1.2f;        // Line of sight is taken this high above both ends (m)
    float sightRadius = 1.0f;        // ... as a sweep of this radius: a clear corridor, not a ray (m)
    float lostSightSeconds = 0.5f;   // Out of sight this long before a route is planned (scaled s)
    float replanSeconds = 1.5f;      // A route is planned again at most this often (scaled s)
    float replanDistance = 25.0f;    // ... once the target is this far from where it leads (m)
    float arriveRadius = 12.0f;      // Near the route's end the driver goes straight at the target (m)
    float cornerAngle = 40.0f;       // Driving straight at it, a heading error above this ... (degrees)
    float cornerSpeed = 9.0f;        // ... brakes down to this speed, so the car turns in, not round it (m/s)

    bool onRoute() const { return onRoute_; }
    int routesPlanned() const { return routesPlanned_; }
    // Whether a sphere of sightRadius passes between the two points, raised by sightHeight,
    // without touching anything of `layers` but what is at or under `self`.
    bool InSight(glm::vec3 from, glm::vec3 to, int layers, const engine::Transform* self = nullptr) const;

    // Back to target-follow with the driver's stuck and reverse state cleared, as for a fresh start.
    void ResetPursuit();
    // One frame's choice; runs before the driver decides.
    void Step(float dt);

    int ExecutionOrder() const override { return AiOrder::kTargetPursuit; }
    void OnEnable() override { ResetPursuit(); }
    void Update() override;
    // Runs after the driver's decision and before it publishes.
    void LateUpdate() override { AssistCorner(); }
    void AssistCorner();

private:
    engine::Transform* Chased() const;
    void FollowTargetDirectly();
    void PlanRoute(glm::vec3 destination);

    bool onRoute_ = false;
    float hiddenFor_ = 0.0f;
    float sincePlan_ = 0.0f;
    glm::vec3 routeEnd_{0.0f};      // Last waypoint of the route being driven
    glm::vec3 plannedFor_{0.0f};    // Where the target was when it was planned
    int routesPlanned_ = 0;
};

}  // namespace OrvaneVehicleAi
