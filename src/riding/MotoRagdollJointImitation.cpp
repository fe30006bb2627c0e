/*
 * Hands the seated rider's place, pose and motion over to a ragdoll and sets its limbs to track an
 * animated copy. Start runs the steps in a fixed order: references, placement, gathering of bones
 * and joints, pose copy, then the follow components. PopulateArrays fills the two lists that
 * AddJointFollowScript later pairs up. Rider, ragdoll and copy are matched by object name, so
 * their bones must be named alike.
 */
#include "riding/MotoRagdollJointImitation.h"

#include <limits>

#include "platform/anim/RigBuilder.h"
#include "platform/core/SceneQuery.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoAnimController.h"
#include "riding/MotoController.h"
#include "riding/MotoRagdollJointConfig.h"

namespace TarvelScripts {

namespace {

// Lists parents before children. Meeting skip drops its whole subtree, not just that transform.
void CollectTransforms(engine::Transform& from, const engine::Transform* skip, std::vector<engine::Transform*>& out) {
    if (&from == skip) return;
    out.push_back(&from);
    for (engine::Transform* child : from.children()) CollectTransforms(*child, skip, out);
}

// Depth first and including the start itself, so a match deep in an early child wins over a
// shallow one in a later child.
engine::GameObject* FirstTaggedBelow(engine::Transform& from, std::string_view tag) {
    if (from.gameObject().CompareTag(tag)) return &from.gameObject();
    for (engine::Transform* child : from.children()) {
        if (engine::GameObject* found = FirstTaggedBelow(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

void MotoRagdollJointImitation::FindReferences() {
    // The spawning bike hands itself over; the first bike in the scene is only a fallback, as in
    // a scene with several riders it may be another one.
    if (!motoController) motoController = engine::FirstInScene<MotoController>(gameObject().scene());
    // A reference that is already set is kept; the searches only fill gaps.
    if (!CharacterCopyPosition && motoController) {
        if (auto* rider = motoController->GetComponentInChildren<MotoAnimController>(true))
            CharacterCopyPosition = &rider->gameObject();
    }
    // The ragdoll's own hierarchy comes first, so with several ragdolls in the scene each finds
    // the copy it carries before the scene-wide search can return another's.
    if (!CharacterCopyAnimations) {
        engine::GameObject* copy = FirstTaggedBelow(transform(), kCopyTag);
        CharacterCopyAnimations = copy ? copy : engine::GameObject::FindWithTag(kCopyTag);
    }
}

void MotoRagdollJointImitation::Start() {
    FindReferences();
    if (CharacterCopyPosition) {
        const engine::Transform& rider = CharacterCopyPosition->transform();
        // Height comes from the bike and the rest from the rider: a rider at (4, 1.2, 7) on a bike
        // at height 0.3 puts the root at (4, 0.3, 7).
        const float groundY = motoController ? motoController->transform().position().y : rider.position().y;
        transform().SetPositionAndRotation({rider.position().x, groundY, rider.position().z}, rider.rotation());
    }
    PopulateArrays();
    // The rider's pose goes over once, before the limbs' drives take their start rotations.
    CopyInitialPositions();
    AddJointFollowScript();
}

std::vector<engine::Transform*> MotoRagdollJointImitation::OwnTransforms() const {
    std::vector<engine::Transform*> out;
    // The copy has bones with the same names as the ragdoll's, so one kept inside it must be left
    // out of the limbs that are launched and posed.
    CollectTransforms(transform(), CharacterCopyAnimations ? &CharacterCopyAnimations->transform() : nullptr, out);
    return out;
}

engine::Transform* MotoRagdollJointImitation::AnimatedBone(std::string_view name) const {
    // Searches only the bones that carried limbTag, so an untagged bone counts as not found even
    // if its name matches.
    for (const auto& bone : allAnimTrans) {
        if (bone && bone->gameObject().name == name) return bone.get();
    }
    return nullptr;
}

void MotoRagdollJointImitation::PopulateArrays() {
    animRoot = nullptr;
    // Cleared before filling, so a repeated call does not list bones twice. Without a copy or its
    // hips the list stays empty and no limb gets a follower.
    allAnimTrans.clear();
    if (CharacterCopyAnimations) {
        animRoot = CharacterCopyAnimations->transform().FindDeep(kHipsName);
        if (animRoot) {
            std::vector<engine::Transform*> bones;
            CollectTransforms(*animRoot, nullptr, bones);
            for (engine::Transform* bone : bones) {
                if (bone->gameObject().CompareTag(limbTag)) allAnimTrans.emplace_back(bone);
            }
        }
    }
    confJoints.clear();
    // A bike moving at 10 m/s with a multiplier of 0.5 launches the ragdoll at 5 m/s; without a
    // bike or its body it starts at rest.
    const glm::vec3 launch =
        motoController && motoController->rb ? motoController->rb->velocity() * launchVelocityMultiplier : glm::vec3(0.0f);
    for (engine::Transform* t : OwnTransforms()) {
        // Bodies without a joint get the velocity too, so the parts set off together; the settings
        // below are for jointed limbs only.
        if (auto* body = t->gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity(launch);
        auto* joint = t->gameObject().GetComponent<engine::ConfigurableJoint>();
        if (!joint) continue;
        joint->projectionMode = engine::JointProjectionMode::PositionAndRotation;
        joint->projectionDistance = 5.0f;
        joint->projectionAngle = 5.0f;
        joint->enablePreprocessing = false;
        if (auto* body = t->gameObject().GetComponent<engine::Rigidbody>()) {
            body->solverIterations = 4;
            body->SetMass(static_cast<float>(bodyPartMass));
            // Lifts the cap on spin, so a hard tumble is not slowed by the engine's limit.
            body->SetMaxAngularVelocity(std::numeric_limits<float>::infinity());
        }
        confJoints.emplace_back(joint);
    }
}

// Only local rotations are copied, so the ragdoll keeps its own bone lengths.
void MotoRagdollJointImitation::CopyInitialPositions() {
    const std::vector<engine::Transform*> own = OwnTransforms();
    if (CharacterCopyPosition) {
        // A rider nobody draws is not posed each frame; pose it now for the copy.
        if (auto* builder = CharacterCopyPosition->GetComponent<engine::RigBuilder>(); builder && !builder->enabled())
            builder->Evaluate();
        const engine::Transform& rider = CharacterCopyPosition->transform();
        for (engine::Transform* t : own) {
            const bool jointed = t->gameObject().GetComponent<engine::ConfigurableJoint>() != nullptr;
            // The hips are let through by name because they carry the rest of the body and may
            // have no joint of their own.
            if (!jointed && t->gameObject().name != kHipsName) continue;
            if (engine::Transform* match = rider.FindDeep(t->gameObject().name)) t->SetLocalRotation(match->localRotation());
        }
    }
    // A separate pass, because a joint's rest depends on the bodies at both its ends: the whole
    // pose must be in place before any rest is taken.
    for (engine::Transform* t : own) {
        auto* joint = t->gameObject().GetComponent<engine::ConfigurableJoint>();
        if (!joint) continue;
        // The copied pose is the joint's rest from now on.
        joint->SetAxis(joint->axis());
        if (CharacterCopyAnimations) {
            // Puts the copy's bone in the limb's pose, so the follower measures the bone's later
            // movement from the same start as the joint's rest.
            if (engine::Transform* match = CharacterCopyAnimations->transform().FindDeep(t->gameObject().name))
                match->SetLocalRotation(t->localRotation());
        }
    }
}

void MotoRagdollJointImitation::AddJointFollowScript() {
    for (const auto& joint : confJoints) {
        if (!joint) continue;
        engine::Transform* tracked = AnimatedBone(joint->gameObject().name);
        // A limb with nothing to follow stays a plain joint rather than chasing a missing bone.
        if (!tracked) continue;
        auto* follow = joint->gameObject().AddComponent<MotoRagdollJointConfig>();
        // The follower's Start reads the target's rotation and builds its drive from these values
        // once, so later changes to Stiffness or jointAngularDamping here do not reach existing
        // limbs.
        follow->target = tracked;
        follow->torqueForce = Stiffness;
        follow->angularDamping = jointAngularDamping;
    }
}

}  // namespace TarvelScripts
