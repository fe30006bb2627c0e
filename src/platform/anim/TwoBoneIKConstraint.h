#pragma once
// Bends a limb of two bones (upper arm and forearm, thigh and shin) so its tip reaches the
// target; a target out of reach gets the straightened limb pointing at it. The optional hint
// says which way the middle joint (elbow, knee) bends.
#include "platform/anim/PoseTable.h"
#include "platform/anim/RigConstraint.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<Transform> root;    // first bone (shoulder, hip)
    Ref<Transform> mid;     // second bone (elbow, knee)
    Ref<Transform> tip;     // end of the limb (hand, foot)
    Ref<Transform> target;  // where the tip goes; its rotation is the tip's
    Ref<Transform> hint;    // optional: the middle joint bends towards it
    float targetPositionWeight = 1.0f;  // 0..1 share of the reach
    float targetRotationWeight = 1.0f;  // 0..1 share of the tip taking the target's rotation
    float hintWeight = 1.0f;            // 0..1 share of the hint in the bend direction

    void SetChain(Transform& rootBone, Transform& midBone, Transform& tipBone);

    // Turns root and mid so tip reaches `goal`, bending towards `pole` when given (world positions);
    // gives the tip's world rotation after the turns.
    static glm::quat SolveChain(PoseTable& poses, PoseTable::Bone rootBone, PoseTable::Bone midBone,
                                PoseTable::Bone tipBone, glm::vec3 goal, const glm::vec3* pole);

    void GetDrivenTransforms(std::vector<Transform*>& out) const override;
    void GetSourceTransforms(std::vector<Transform*>& out) const override;
    void Solve(PoseTable& poses, float weight) override;
};

}  // namespace engine
