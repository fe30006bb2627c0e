#pragma once
// Whether the rider sits on the bike or has been thrown off. The stunt rules set `dislodged`
// on a bust or a crash landing; this component reacts a frame later: it switches the bike off,
// moves the centre of mass and throws the rider's stand-in body, and undoes that when the
// rider is back. It also stands the bike up for riding or parks it on its stand.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "riding/RidingOrder.h"

namespace engine {
class Rigidbody;
}

namespace TarvelScripts {

class MotoController;

class MotoStatus : public engine::Component {
public:
    // -- Run-time state --
    bool onBike = true;                     // The rider sits on the bike
    bool dislodged = false;                 // The rider has been thrown off
    // -- Settings: tuning and wiring the scene sets --
    float impactThreshold = 20.0f;          // City contact speed above which the rider crashes (m/s)
    engine::Prefab ragdollPrefab;           // The rider's thrown body; city impacts crash only when set
    // -- Run-time state --
    engine::Ref<engine::GameObject> instantiatedRagdoll;  // The thrown body while the rider is off
    bool prevOnBike = false;                // onBike seen last frame
    bool prevDislodged = false;             // dislodged seen last frame
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<engine::GameObject> inactiveColliders;    // Shown instead of the wheels while off; optional
    // -- Run-time state --
    engine::Ref<MotoController> motoController;           // Taken at start
    engine::Ref<engine::Rigidbody> rb;                    // Taken at start

    static constexpr float kStandRate = 5.0f;      // Stand-up and park progress per second
    static constexpr float kParkedRollDegrees = 5.0f;  // Lean of a bike on its stand (degrees)
    static constexpr float kRagdollScale = 1.16f;  // Scale of the ragdoll template when a rider is thrown
    static constexpr float kToggleDelay = 0.25f;   // Controller switch delay without spare colliders (s)

    // 1 stands the bike up for riding, 0 parks it; anything else does nothing.
    engine::Routine BikeStand(int instruction);
    // After a short delay of scaled time, switches the bike controller on or off.
    engine::Routine MotocontrollerToggle(bool toggle);

    int ExecutionOrder() const override { return RidingOrder::kMotoStatus; }
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ThrowOff();
    void BackOn();
    void SetWheelCollidersEnabled(bool enabled);
    void SetControllerEnabled(bool enabled);
};

}  // namespace TarvelScripts
