#pragma once
// Passes a physics wheel's collisions to the bike's rider state. A wheel is a body of its own,
// so a head-on hit reaches the wheel at full speed while the frame only touches a step later,
// slowed by the wheel.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {

class MotoStatus;

class ImpactRelay : public engine::Component {
public:
    engine::Ref<MotoStatus> status;  // the rider state of the bike this wheel belongs to

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace TarvelScripts
