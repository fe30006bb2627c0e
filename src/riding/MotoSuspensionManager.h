#pragma once
// Front fork and rear swing arm as sprung joints, with the visible fork tubes and rear spring
// kept in step with them.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"

namespace TarvelScripts {

class MotoController;

class MotoSuspensionManager : public engine::Component {
public:
    // -- Settings: tuning and wiring the scene sets --
    bool enable = true;                                  // Suspension active
    engine::Ref<engine::GameObject> fSuspension;         // Front fork with its configurable joint; optional
    engine::Ref<engine::GameObject> rSuspension;         // Rear swing arm with its configurable joint; optional
    float frontSpring = 0.0f;                            // Fork drive spring (N/m)
    float frontDamper = 0.0f;                            // Fork drive damper (N·s/m)
    float rearSpring = 0.0f;                             // Swing-arm drive spring (N·m/rad)
    float rearDamper = 0.0f;                             // Swing-arm drive damper (N·m·s/rad)
    engine::Ref<engine::GameObject> frontSuspensionMesh; // Visible fork tubes; optional
    engine::Ref<engine::GameObject> spring;              // Visible rear spring; optional
    // -- Run-time state --
    engine::Ref<MotoController> motoController;          // Taken at start
    engine::JointDrive fDrive;                           // Fork drive built at start
    engine::JointDrive rDrive;                           // Swing-arm drive built at start
    engine::SoftJointLimit fLimit;                       // Fork travel limit
    engine::SoftJointLimitSpring fSpring;                // Fork limit spring
    glm::vec3 initialSpringScale{1.0f};                  // Spring mesh scale at start

    static constexpr float kForkTravel = 0.01f;          // Fork travel limit (m)
    static constexpr float kForkLimitSpring = 10000.0f;  // Beyond the limit (N/m)
    static constexpr float kForkLimitDamper = 500.0f;    // Beyond the limit (N·s/m)
    static constexpr float kFullSpringAngle = 20.0f;     // Swing-arm angle of a fully squeezed spring (degrees)

    // Spring mesh y scale for a swing-arm angle (0..360); unset outside 0..20 exclusive.
    static bool SpringScaleY(float swingArmAngle, float initialY, float& scaleY);

    void Start() override;
    void Update() override;
};

}  // namespace TarvelScripts
