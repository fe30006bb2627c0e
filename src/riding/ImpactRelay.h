#pragma once
// Passes a physics wheel's collisions on to the bike's own rules. A wheel is a body of its own,
// so a head-on hit reaches the wheel at full speed while the frame only touches a step later,
// slowed by the wheel. The wheels are also what the bike lands on and what a police car
// usually touches first, so the relay sorts contacts: a police contact goes to the stunt rules
// (always a bust), a contact from below is a landing and goes nowhere, and the rest (walls,
// cars, kerbs met head-on) reaches the rider state's city-impact rule.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {

class MotoStatus;
class StuntsHandler;

class ImpactRelay : public engine::Component {
public:
    engine::Ref<MotoStatus> status;    // the rider state of the bike this wheel belongs to
    engine::Ref<StuntsHandler> stunts;  // the same bike's stunt rules

    // Up component of the contact normal above which a contact holds the wheel up (about 50°
    // from level): ground, ramps and kerb tops the bike can land on.
    static constexpr float kLandingNormalUp = 0.64f;

    void OnCollisionEnter(const engine::Collision& collision) override;

    // Whether a contact pushes the wheel up rather than back: a landing, never an impact.
    static bool IsLanding(const engine::Collision& collision);
};

}  // namespace TarvelScripts
