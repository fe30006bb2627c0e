#pragma once
// Feeds the rider's animator with the bike's speed and airborne state, blends the left foot
// between the peg and the ground as the idle, start and reverse clips change, and carries the
// desktop keys: Return gets on or off a standing bike, R brings a thrown-off rider back.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class Rig;
}  // namespace engine

namespace TarvelScripts {

class MotoController;
class MotoStatus;
class StuntsHandler;

class MotoAnimController : public engine::Component {
public:
    // -- Run-time state --
    engine::Ref<MotoController> motoController;            // Taken from the bike at start
    engine::Ref<StuntsHandler> stuntsHandler;              // Taken from the bike at start
    engine::Ref<engine::Animator> anim;                    // This object's animator
    std::string currentClipName;                           // First clip playing this frame
    std::string previousClipName;                          // The same, last frame
    float speed = 0.0f;                                    // Bike's forward speed in its own axes (m/s)
    bool isAirborne = false;                               // The bike is off the ground
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<engine::GameObject> hipIK;                 // Hip constraint; its parent carries the rig
    engine::Ref<engine::GameObject> chestIK;               // Chest constraint
    engine::Ref<engine::GameObject> leftFootIK;            // Left foot on the peg
    engine::Ref<engine::GameObject> leftFootIdleIK;        // Left foot on the ground
    engine::Ref<engine::GameObject> headIK;                // Head aim
    // -- Run-time state --
    engine::Ref<MotoStatus> motoStatus;                    // Taken from the bike at start; optional
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<engine::Rig> rig;                          // The rider's rig
    // -- Run-time state --
    bool onOffBike = true;                                 // The rider was on the bike at start
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<engine::GameObject> characterGeometry;     // The seated rider's model
    engine::Ref<engine::GameObject> externalCharacter;     // A standing copy of the rider; optional
    // -- Run-time state --
    float waitTime = 0.0f;                                 // Get-on/off lock left (s)

    static constexpr float kGetOnOffLock = 1.5f;   // Between two Return presses (s)
    static constexpr float kStandStillSpeed = 0.1f;  // Fastest forward speed Return works at (m/s)
    static constexpr float kRampRate = 3.0f;       // Blend progress per second
    static constexpr float kDismountDelay = 0.2f;  // Rig blended out to standing copy shown (s)

    // Blends the rig in (0) or out (1); out ends with the standing copy beside the bike.
    engine::Routine AdjustRigWeight(int offset);
    // Puts the left foot on the peg (0) or on the ground (1).
    engine::Routine LeftFootIK(int offset);
    // Raises (1) or lowers (0) the weight of the foot on the ground.
    engine::Routine LeftFootIdleIK(int offset);

    void Start() override;
    void Update() override;

private:
    float ForwardSpeed() const;
    void ToggleOnBike();
    void Revive();
    void WatchClips();
    void SetConstraintWeight(engine::GameObject* holder, float weight);
    float ConstraintWeight(engine::GameObject* holder) const;
    void PlaceExternalCharacter(bool turn);
};

}  // namespace TarvelScripts
