/*
 * Holds the shared recipe for the rider's figure: the bone proportions, a helper for empty child
 * objects, and the coloured primitives that make the body visible. The meshes hang on bones as
 * separate children, so a skeleton works without them and a caller can leave it bare. Limb meshes
 * take their length from the skeleton itself, while the torso, head, hands and feet use fixed
 * sizes.
 */
#include "scenes/prefabs/RiderModel.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshRenderer.h"

namespace scenes::rider {

using engine::Color;
using engine::PrimitiveType;
using engine::RiderBone;
using engine::Transform;

// Lengths not set here keep the defaults of RiderSkeletonSettings. The ragdoll sizes its limb
// colliders from these same settings, so a change here alters its collision shape as well as the
// look.
engine::RiderSkeletonSettings Bones(std::string boneTag) {
    engine::RiderSkeletonSettings s;
    s.boneTag = std::move(boneTag);
    s.hipHeight = 1.0f;
    s.upperArmLength = 0.3f;
    s.lowerArmLength = 0.3f;
    return s;
}

engine::GameObject* Empty(Transform& parent, std::string name, glm::vec3 position) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    go->transform().SetLocalPosition(position);
    return go;
}

namespace {

void Mesh(Transform& bone, std::string name, PrimitiveType shape, glm::vec3 position, glm::vec3 scale, Color color,
          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    // The mesh gets an object of its own because scaling the bone itself would also stretch every
    // bone below it.
    engine::GameObject* go = Empty(bone, std::move(name), position);
    go->transform().SetLocalRotation(rotation);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(shape, engine::Material::Solid(color));
}

// A capsule from a bone to its child, so it turns with the bone.
void LimbMesh(const engine::RiderSkeleton& skeleton, RiderBone bone, RiderBone child, float width, Color color) {
    // `child` must be parented directly to `bone`, since its local position is used as the limb's
    // direction and length. A 0.3 m upper arm gives a centre 0.15 along the limb and a y scale of
    // 0.15, which spans the limb with a capsule primitive two units tall. The rotation then turns
    // the capsule's y axis onto the limb.
    const glm::vec3 along = skeleton.bone(child)->localPosition();
    Mesh(*skeleton.bone(bone), "Mesh", PrimitiveType::Capsule, along * 0.5f, {width, glm::length(along) * 0.5f, width},
         color, engine::FromToRotation({0.0f, 1.0f, 0.0f}, along));
}

}  // namespace

// Every bone named below must exist in the skeleton, as the pointers are dereferenced without a
// test.
void AddRiderMeshes(const engine::RiderSkeleton& s) {
    const Color suit(0.15f, 0.25f, 0.55f);
    const Color trim(0.85f, 0.12f, 0.10f);
    const Color dark(0.08f, 0.08f, 0.09f);
    using B = RiderBone;
    Mesh(*s.bone(B::Hips), "Mesh", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.3f, 0.16f, 0.2f}, suit);
    Mesh(*s.bone(B::Spine), "Mesh", PrimitiveType::Box, {0.0f, 0.09f, 0.0f}, {0.28f, 0.2f, 0.18f}, suit);
    Mesh(*s.bone(B::Chest), "Mesh", PrimitiveType::Box, {0.0f, 0.08f, 0.0f}, {0.36f, 0.24f, 0.2f}, trim);
    Mesh(*s.bone(B::Head), "Helmet", PrimitiveType::Sphere, {0.0f, 0.08f, 0.02f}, {0.27f, 0.27f, 0.29f},
         Color(0.95f, 0.95f, 0.95f));
    Mesh(*s.bone(B::Head), "Visor", PrimitiveType::Box, {0.0f, 0.09f, 0.12f}, {0.18f, 0.08f, 0.06f}, dark);
    LimbMesh(s, B::LeftUpperArm, B::LeftLowerArm, 0.1f, suit);
    LimbMesh(s, B::RightUpperArm, B::RightLowerArm, 0.1f, suit);
    LimbMesh(s, B::LeftLowerArm, B::LeftHand, 0.09f, suit);
    LimbMesh(s, B::RightLowerArm, B::RightHand, 0.09f, suit);
    LimbMesh(s, B::LeftUpperLeg, B::LeftLowerLeg, 0.14f, suit);
    LimbMesh(s, B::RightUpperLeg, B::RightLowerLeg, 0.14f, suit);
    LimbMesh(s, B::LeftLowerLeg, B::LeftFoot, 0.12f, dark);
    LimbMesh(s, B::RightLowerLeg, B::RightFoot, 0.12f, dark);
    // Hands and feet end their chains, so there is no child bone to stretch a limb to and they get
    // fixed shapes.
    for (B hand : {B::LeftHand, B::RightHand})
        Mesh(*s.bone(hand), "Glove", PrimitiveType::Sphere, glm::vec3(0.0f), glm::vec3(0.09f), dark);
    for (B foot : {B::LeftFoot, B::RightFoot})
        Mesh(*s.bone(foot), "Boot", PrimitiveType::Box, {0.0f, -0.02f, 0.06f}, {0.1f, 0.08f, 0.24f}, dark);
}

}  // namespace scenes::rider
