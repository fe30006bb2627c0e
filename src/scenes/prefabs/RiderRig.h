#pragma once
// The rider of a bike: a skeleton posed by weighted constraints (hip, chest, head, hands, feet
// and the stunt poses), an animator with the riding states, and the components that move the
// targets from the bike's state. The ragdoll it becomes when thrown off is RiderRagdoll.h.

namespace engine {
class GameObject;
class TwoBoneIKConstraint;
}  // namespace engine

namespace scenes {

// The limb constraints the stunt poses swap between.
struct RiderLimbs {
    engine::TwoBoneIKConstraint* leftHand = nullptr;   // on the grip
    engine::TwoBoneIKConstraint* rightHand = nullptr;  // on the throttle
    engine::TwoBoneIKConstraint* leftFoot = nullptr;   // on the peg
    engine::TwoBoneIKConstraint* rightFoot = nullptr;  // on the peg
    engine::TwoBoneIKConstraint* noHandsLeft = nullptr;   // arms spread
    engine::TwoBoneIKConstraint* noHandsRight = nullptr;
    engine::TwoBoneIKConstraint* supermanLeft = nullptr;  // legs stretched out behind
    engine::TwoBoneIKConstraint* supermanRight = nullptr;
    engine::TwoBoneIKConstraint* heelClickLeft = nullptr; // legs together over the front
    engine::TwoBoneIKConstraint* heelClickRight = nullptr;
};

struct RiderRigParts {
    engine::GameObject* rider = nullptr;     // the rider's root, under the bike
    engine::GameObject* geometry = nullptr;  // the seated model (bones and meshes)
    RiderLimbs limbs;
};

// Seats a rider on `bike` (the bike's root). With `meshes` it is drawn and its bones are solved
// each frame; without, the targets still move but the bones are solved only when a ragdoll
// copies them. The rider adds no colliders or bodies to the bike.
RiderRigParts BuildRider(engine::GameObject& bike, bool meshes);

}  // namespace scenes
