#pragma once
// Whether the rider sits on the bike or has been thrown off. The stunt rules set `dislodged`
// on a bust or a crash landing; the rider's reaction to it lives with the rider state.
#include "platform/core/Component.h"
#include "riding/RidingOrder.h"

namespace TarvelScripts {

class MotoStatus : public engine::Component {
public:
    bool onBike = true;      // The rider sits on the bike
    bool dislodged = false;  // The rider has been thrown off

    int ExecutionOrder() const override { return RidingOrder::kMotoStatus; }
};

}  // namespace TarvelScripts
