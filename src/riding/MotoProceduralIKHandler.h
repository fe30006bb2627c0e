#pragma once
// Moves the rider's constraint targets each frame from the bike's state, so the rider leans,
// braces against braking, looks into turns, puts a foot down in slow tight turns, sits back in
// a wheelie and twists the throttle.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "riding/NoiseProperties.h"

namespace engine {
class MultiAimConstraint;
class MultiParentConstraint;
class TwoBoneIKConstraint;
}  // namespace engine

namespace TarvelScripts {

class MotoAnimController;
class MotoController;

class MotoProceduralIKHandler : public engine::Component {
public:
    engine::Ref<MotoController> motoController;          // Taken from the bike at start
    engine::Ref<MotoAnimController> motoAnimController;  // On this object
    engine::Ref<engine::Transform> hipIKTarget;          // Found at start
    engine::Ref<engine::Transform> chestIKTarget;
    engine::Ref<engine::Transform> headIKTarget;
    engine::Ref<engine::Transform> leftFootIKTarget;
    engine::Ref<engine::Transform> rightFootIKTarget;
    engine::Ref<engine::Transform> rightHandIKTarget;
    glm::vec2 chestIKRange{0.0f, 1.0f};  // (min, max) weight of the chest constraint
    glm::vec2 hipIKRange{0.0f, 1.0f};    // (min, max) weight of the hip constraint
    glm::vec2 headIKRange{0.0f, 1.0f};   // (min, max) weight of the head aim
    engine::Ref<engine::TwoBoneIKConstraint> chestRange;     // Found at start
    engine::Ref<engine::MultiParentConstraint> hipRange;     // Found at start
    engine::Ref<engine::MultiAimConstraint> headRange;       // Found at start
    glm::vec3 hipOffset{0.0f};            // Targets' local positions at start (m)
    glm::vec3 chestOffset{0.0f};
    glm::vec3 headOffset{0.0f};
    glm::vec3 leftFootInitialPos{0.0f};
    glm::vec3 rightFootInitialPos{0.0f};
    glm::vec3 rightHandInitialPos{0.0f};
    glm::quat leftFootInitialRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightFootInitialRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightHandInitialRot{1.0f, 0.0f, 0.0f, 0.0f};
    NoiseProperties noiseProperties;
    float perlinNoise = 0.0f;             // Jitter state; moves nothing
    float animatedNoise = 0.0f;
    float snapTime = 0.0f;
    float randomTime = 0.0f;
    int returnToOrg = 0;
    float initialChestRotationX = 0.0f;   // Chest target's Euler x at start (degrees)
    float initialHipRotationX = 0.0f;     // Hip target's Euler x at start (degrees)
    glm::vec3 stuntModeHead{0.0f};        // Head offset from the bike's air velocity
    glm::vec3 impact{0.0f};               // Smoothed braking jolt, world axes
    glm::vec3 impactDirection{0.0f};      // The same in this object's axes
    glm::vec3 velocity{0.0f};             // Smoothing velocity of impact
    float smoothGearRatio = 0.0f;         // Eased position within the gear
    float turnAngleX = 0.0f;              // Bike pitch folded to +-180 (degrees)
    float stuntModeBody = 0.0f;           // Eased airborne state, 0..1
    float wheelieFactor = 0.0f;           // Eased wheelie lean-back, 0..1

    static constexpr float kImpactSmoothTime = 0.25f;  // (s)

    void Start() override;
    void Update() override;

private:
    void UpdateNoise(float dt);
    void PlaceFoot(engine::Transform& target, glm::vec3 initialPos, glm::quat initialRot, bool down, float side,
                   float k, float dt);
};

}  // namespace TarvelScripts
