#pragma once
// Moves the real camera to the live virtual camera. The camera object is `target` (the object
// tagged "MainCamera" when unset, else the brain's own). When the live camera changes the brain
// cuts, or eases from the old pose over defaultBlend seconds. The renderer reads the field of
// view from fieldOfView().
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class VirtualCamera;

enum class BrainUpdateMethod {
    FixedUpdate,  // after each physics step, in step with bodies it follows (riding)
    LateUpdate,   // once per frame, after LateUpdate
    SmartUpdate,  // lets the brain pick; it updates once per frame
};

class CameraBrain : public Component {
public:
    Ref<Transform> target;  // the camera object moved
    BrainUpdateMethod updateMethod = BrainUpdateMethod::SmartUpdate;
    float defaultBlend = 0.0f;  // ease between live cameras (s); 0 cuts

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blendElapsed_ < blendDuration_; }
    float fieldOfView() const { return fieldOfView_; }  // degrees
    // Whether the current update method runs in the fixed step.
    bool updatesInFixedStep() const { return updateMethod == BrainUpdateMethod::FixedUpdate; }

    // Picks the live camera, advances it by dt and moves the target. CameraModule calls it.
    void ManualUpdate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    // Fills `out` with the brains on enabled components (a list the caller keeps, so that a
    // fixed step allocates nothing).
    static void ActiveBrains(std::vector<CameraBrain*>& out);

private:
    Transform* ResolveTarget();

    Ref<VirtualCamera> active_;
    glm::vec3 blendFromPosition_{0.0f};
    glm::quat blendFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float blendFromFov_ = 60.0f;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    float fieldOfView_ = 60.0f;
};

}  // namespace engine
