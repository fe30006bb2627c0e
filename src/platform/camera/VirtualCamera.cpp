/*
 * Works out where a virtual camera stands and aims, and which one is live. UpdateCameraState finds
 * the goal, damps towards it, lets `placement` adjust the result and aims from there. Enabled
 * cameras sit in a shared registry that Live scans by priority, then by sequence number.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"

namespace engine {
namespace {

std::vector<Ref<VirtualCamera>>& Registry() {
    static std::vector<Ref<VirtualCamera>> cameras;
    return cameras;
}

// The registry without cameras destroyed since.
std::vector<Ref<VirtualCamera>>& LiveRegistry() {
    auto& cams = Registry();
    // Only AllCameras comes through here; Live reads the registry without changing it.
    std::erase_if(cams, [](const Ref<VirtualCamera>& r) { return !r || r->IsDestroying(); });
    return cams;
}
unsigned long long nextSequence = 0;

}  // namespace

bool VirtualCamera::isLive() const { return Live() == this; }

// The counter only rises, so the newest number beats those handed out before it.
void VirtualCamera::MoveToTopOfPrioritySubqueue() { sequence_ = ++nextSequence; }

glm::vec3 VirtualCamera::GoalPosition() const {
    const Transform* follow = Follow.get();
    if (!follow) return transform().position();
    switch (bindingMode) {
        case BindingMode::WorldSpace:
            return follow->position() + followOffset;
        case BindingMode::LockToTarget:
            return follow->position() + follow->rotation() * followOffset;
        case BindingMode::LockToTargetWithWorldUp:
            break;
    }
    // Turning the offset by heading alone keeps the camera level behind a target that leans or
    // pitches.
    return follow->position() + YawRotation(follow->rotation()) * followOffset;
}

void VirtualCamera::UpdateCameraState(float dt) {
    glm::vec3 goal = GoalPosition();
    // Without Follow the camera is placed by its own transform (a child of the bike, say).
    if (!stateValid_ || !Follow) {
        position_ = goal;
        // Clears old speed, so that SmoothDamp does not overshoot when damping resumes.
        velocity_ = glm::vec3(0.0f);
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            // Decided per axis, so a camera can be rigid in height and still trail sideways.
            if (damping[axis] <= 0.0f) {
                position_[axis] = goal[axis];
                velocity_[axis] = 0.0f;
            } else {
                position_[axis] = Mathf::SmoothDamp(position_[axis], goal[axis], velocity_[axis], damping[axis], dt);
            }
        }
    }

    // Kept apart from position_, so the adjusted place does not feed back into next step's
    // damping.
    placed_ = position_;
    if (placement && Follow) {
        const glm::vec3 pivot = LookAt ? LookAt->position() + lookAtOffset : Follow->position();
        placed_ = placement(pivot, position_);
    }

    // The camera's own rotation only when there is nothing to aim at.
    glm::quat aim;
    const Transform* lookAt = LookAt.get();
    // Measured from placed_, so the target stays centred even when `placement` has moved the
    // camera.
    const glm::vec3 dir = lookAt ? lookAt->position() + lookAtOffset - placed_ : glm::vec3(0.0f);
    // Closer than about 0.01 mm there is no usable direction, and normalising a zero vector would
    // give NaN.
    if (lookAt && glm::dot(dir, dir) > 1e-10f) {
        aim = LookRotation(glm::normalize(dir));
    } else {
        aim = transform().rotation();
    }
    if (!stateValid_ || lookAtDamping <= 0.0f) {
        rotation_ = aim;
    } else if (dt > 0.0f) {
        // The exponential makes the turn independent of the step length: with damping 0.2 s, a
        // 0.02 s step covers about 9.5% of the remaining angle, and two 0.01 s steps cover the
        // same.
        rotation_ = Slerp(rotation_, aim, 1.0f - std::exp(-dt / lookAtDamping));
    }
    stateValid_ = true;
    // With neither target the object's own transform is the source of the pose, so it is not
    // written back.
    if (Follow || LookAt) transform().SetPositionAndRotation(placed_, rotation_);
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // Read only, every step: cameras being destroyed are passed over, not erased here.
    for (const auto& r : Registry()) {
        VirtualCamera* cam = r.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;  // false while being destroyed
        // On equal priority the higher sequence number wins, so registry order does not matter.
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->sequence_ > best->sequence_)) {
            best = cam;
        }
    }
    return best;
}

std::vector<VirtualCamera*> VirtualCamera::AllCameras() {
    std::vector<VirtualCamera*> out;
    for (const auto& r : LiveRegistry()) out.push_back(r.get());
    return out;
}

void VirtualCamera::OnEnable() {
    // Enabling counts as being prioritised, so this camera now wins ties.
    MoveToTopOfPrioritySubqueue();
    // The pose may be stale after time spent disabled, so the next update jumps to the goal.
    stateValid_ = false;
    Registry().push_back(Ref<VirtualCamera>(this));
}

void VirtualCamera::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<VirtualCamera>& r) { return !r || r.get() == this; });
}

}  // namespace engine
