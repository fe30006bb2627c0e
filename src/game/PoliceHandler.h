#pragma once
// The city's police chase. A violation places the police car near the bike and sends its AI
// driver after the target object hung under the bike; the player then has to stay free for
// SurviveTime seconds (scaled time). The chase ends survived (timer, or getting off) or caught
// (the car touched the bike); a survived chase is followed by a cooldown.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

class PoliceHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> PoliceAiTarget;  // What the car's AI driver follows; rides under the chased bike
    engine::Ref<engine::GameObject> PoliceCar;       // Rigid body, minimap icon, AI driver, tagged "Police"
    std::vector<engine::Ref<engine::Transform>> PoliceSpawnPoints;  // Where the car may appear
    float minSpawnDistance = 15.0f;                  // A spawn point must be farther than this from the bike (m)
    engine::Ref<engine::Transform> Target;           // State: the chased object
    bool isChasing = false;                          // State: a chase is running
    engine::Ref<engine::GameObject> PoliceUI;        // The chase HUD, shown while a chase runs
    engine::Ref<engine::Image> DistanceBar;          // Car-to-bike distance fill
    engine::Ref<engine::Image> SurviveTimer;         // Remaining survive time fill
    engine::Ref<engine::Slider> carSlider;           // Second view of the distance, 0..1
    engine::Ref<engine::Text> ViolationText;         // "Traffic Violation: ..."; its parent is shown at a start
    int SurviveTime = 60;                            // Time to survive (s)
    float maxChaseDistance = 100.0f;                 // Distance at which the bar is full (m)
    float chaseTimer = 0.0f;                         // State: remaining survive time (scaled s)
    bool isChaseCooldown = false;                    // State: a new chase may not start

    static constexpr float kCooldownSeconds = 30.0f;  // After a survived chase (scaled s)

    // Ignored while a chase or a cooldown runs, and once the run has failed.
    virtual void StartChase(engine::GameObject& target, std::string_view violation);
    virtual void StopChase(bool playerSurvived);
    // Hangs PoliceAiTarget under the target at its origin.
    void SetTarget(engine::GameObject& target);
    // Holds isChaseCooldown for `seconds` of scaled time; the first such routine to end clears it.
    engine::Routine ChaseCooldown(float seconds);

    // Index of the spawn point nearest `target` among those strictly farther than `minDistance`,
    // the earlier one on equal distances; 0 when none is farther; -1 when there are none.
    static int ChooseSpawnPoint(const std::vector<glm::vec3>& points, glm::vec3 target, float minDistance);
    // The distance bar's fill: distance / maxDistance, in 0..1 (full when maxDistance is not positive).
    static float DistanceFill(float distance, float maxDistance);

    void Update() override;

private:
    void PlaceCarAtSpawn();
    // Un-parents the AI target so it outlives the bike it rode under.
    void ReleaseAiTarget();
};
