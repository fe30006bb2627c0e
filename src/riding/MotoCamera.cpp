#include "riding/MotoCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CameraClearance.h"
#include "riding/MotoController.h"
#include "riding/MotoPerfectMouseLook.h"

namespace TarvelScripts {

namespace {

MotoController* FirstBike(const engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (auto* bike = object->GetComponent<MotoController>(); bike && !object->IsDestroying()) return bike;
    }
    return nullptr;
}

}  // namespace

void MotoCamera::Start() {
    perfectMouseLook = GetComponent<MotoPerfectMouseLook>();
    // A scene without a bike keeps whatever target it set.
    MotoController* bike = FirstBike(gameObject().scene());
    if (!bike) return;
    engine::Transform& bikeTransform = bike->transform();
    watched = &bikeTransform;
    const auto* box = bike->GetComponent<engine::BoxCollider>();
    if (!stuntCamera || !box) {
        target = &bikeTransform;
        return;
    }
    // The box centre lies in the bike's own axes, so the point turns with a bike that starts
    // at any heading.
    const glm::vec3 center = box->center();
    engine::GameObject* follow = engine::GameObject::Create(kFollowName, &bikeTransform);
    follow->transform().SetPosition(bikeTransform.TransformPoint(center));
    target = &follow->transform();
    height -= center.y;
    lookAtHeight -= center.y;
}

bool MotoCamera::LookingAround() const { return perfectMouseLook && perfectMouseLook->movement; }

void MotoCamera::LateUpdate() {
    if (!target) return;
    engine::Transform& camera = transform();
    const glm::vec3 targetPosition = target->position();
    const float dt = engine::Time::deltaTime();

    wantedHeight = targetPosition.y + height;
    // Eased from where it would have stood: a wall in the way must not drag the height along.
    currentHeight = pulledIn_ ? wantedPosition.y : camera.position().y;
    // Only the headings are read: one arctangent each, the same bits as eulerAngles().y.
    wantedRotationAngle = engine::EulerYaw(target->rotation());
    currentRotationAngle = engine::EulerYaw(camera.rotation());
    if (!LookingAround()) {
        currentRotationAngle = engine::Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle, yVelocity,
                                                              rotationSnapTime, dt);
    }
    // The share of the gap closed each frame comes from the fixed step, not the frame time.
    currentHeight += (wantedHeight - currentHeight) *
                     engine::Mathf::Clamp(heightDamping * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);

    wantedPosition = {targetPosition.x, currentHeight, targetPosition.z};
    usedDistance = engine::Mathf::SmoothDampAngle(usedDistance, distance, zVelocity, kDistanceSmoothTime, dt);
    wantedPosition += engine::Rotate(engine::Euler(0.0f, currentRotationAngle, 0.0f), {0.0f, 0.0f, -usedDistance});
    const glm::vec3 lookAt = targetPosition + lookAtVector;
    glm::vec3 placed = wantedPosition;
    if (keepOutOfGeometry) {
        engine::CameraClearanceSettings clearance;
        clearance.watched = watched ? watched.get() : target.get();
        clearance.keepOut = keepOut;
        placed = engine::ClearCameraPosition(lookAt, wantedPosition, clearance);
    }
    pulledIn_ = placed != wantedPosition;
    camera.SetPosition(placed);

    camera.LookAt(lookAt);
    lookAtVector = {0.0f, lookAtHeight, 0.0f};
}

}  // namespace TarvelScripts
