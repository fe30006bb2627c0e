/*
 * Follows whichever virtual camera is live and writes its pose to the real camera. ManualUpdate
 * notices a change of live camera, sets up a cut or a blend, advances the virtual camera and then
 * applies the mixed pose. Enabled brains sit in a shared registry, from which ActiveBrains fills
 * the caller's list.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"

namespace engine {
namespace {

std::vector<Ref<CameraBrain>>& Registry() {
    static std::vector<Ref<CameraBrain>> brains;
    return brains;
}

}  // namespace

Transform* CameraBrain::ResolveTarget() {
    // The result is stored in `target`, so the tag search runs again only when that is empty.
    if (!target) {
        GameObject* main = GameObject::FindWithTag("MainCamera");
        target = main ? &main->transform() : &transform();
    }
    return target.get();
}

void CameraBrain::ManualUpdate(float dt) {
    Transform* camera = ResolveTarget();
    VirtualCamera* live = VirtualCamera::Live();
    if (live != active_.get()) {
        bool hadCamera = static_cast<bool>(active_);
        active_ = live;
        // Drops the pose left from the last time it was live, so damping does not drag it in from
        // there.
        if (live) live->InvalidateState();
        // With no previous camera there is nothing to ease from, so the first one cuts.
        if (hadCamera && defaultBlend > 0.0f && camera) {
            // Starts from the pose on screen, so a change in the middle of a blend does not jump.
            blendFromPosition_ = camera->position();
            blendFromRotation_ = camera->rotation();
            blendFromFov_ = fieldOfView_;
            blendElapsed_ = 0.0f;
            blendDuration_ = defaultBlend;
        } else {
            // Equal values make isBlending() false, which also keeps the division by
            // blendDuration_ away from zero.
            blendElapsed_ = blendDuration_ = 0.0f;
        }
    }
    if (!live || !camera) return;
    live->UpdateCameraState(dt);
    glm::vec3 position = live->statePosition();
    glm::quat rotation = live->stateRotation();
    float fov = live->fieldOfView;
    if (isBlending()) {
        blendElapsed_ += dt;
        float t = Mathf::Clamp01(blendElapsed_ / blendDuration_);
        // A quarter of the way through the time, 0.25 becomes about 0.16.
        t = t * t * (3.0f - 2.0f * t);  // ease in and out
        position = blendFromPosition_ + (position - blendFromPosition_) * t;
        rotation = Slerp(blendFromRotation_, rotation, t);
        fov = Mathf::Lerp(blendFromFov_, fov, t);
    }
    fieldOfView_ = fov;
    camera->SetPositionAndRotation(position, rotation);
}

void CameraBrain::OnEnable() { Registry().push_back(Ref<CameraBrain>(this)); }

void CameraBrain::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<CameraBrain>& r) { return !r || r.get() == this; });
}

void CameraBrain::ActiveBrains(std::vector<CameraBrain*>& out) {
    // Read only: a brain being destroyed is passed over here and leaves the registry on disable.
    out.clear();
    for (const auto& r : Registry()) {
        CameraBrain* brain = r.get();
        if (brain && !brain->IsDestroying()) out.push_back(brain);
    }
}

}  // namespace engine
