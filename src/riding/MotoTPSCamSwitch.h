#pragma once
// Chooses what the chase camera follows: the walking character while it is active, else the
// thrown rider's body while the rider is off the bike, else the bike.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "riding/CameraOrder.h"

namespace TarvelScripts {

class MotoCamera;
class MotoStatus;

class MotoTPSCamSwitch : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;             // The bike
    engine::Ref<engine::GameObject> externalCharacter;  // The walking character; optional
    engine::Ref<MotoCamera> motoCamera;                 // The first chase camera of the scene; taken at start
    engine::Ref<MotoStatus> motoStatus;                 // The bike's rider state; taken at start

    static constexpr const char* kHipsName = "mixamorig:Hips";

    int ExecutionOrder() const override { return CameraOrder::kTPSCamSwitch; }
    void Start() override;
    void LateUpdate() override;

private:
    engine::Transform* RiderOrBike() const;
};

}  // namespace TarvelScripts
